#!/usr/bin/env bash
# C++: clang-format check and clang-tidy over the project's sources; UI: ESLint and tsc.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

mapfile -t cpp_files < <(git ls-files 'src/*.cpp' 'src/*.h' 'service/*.cpp' 'service/*.h' 'tools/*.cpp' 'tools/*.h' 'plugins/*.cpp' 'plugins/*.h' 'bench/*.cpp')
if ((${#cpp_files[@]})); then
  clang-format --dry-run --Werror "${cpp_files[@]}"
  mapfile -t tidy_files < <(printf '%s\n' "${cpp_files[@]}" | grep '\.cpp$')
  clang-tidy -p "$build_dir" --quiet "${tidy_files[@]}"
fi
(cd ui && npm run --silent lint)
