#!/usr/bin/env bash
# The house rules, failing on any finding: clang-format and clang-tidy over the C++ sources, ESLint (with the import
# boundaries and the style-token check) and the TypeScript checker over the UI.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

mapfile -t cpp_files < <(git ls-files 'src/*.cpp' 'src/*.h' 'service/*.cpp' 'service/*.h' 'tools/*.cpp' 'tools/*.h' 'plugins/*.cpp' 'plugins/*.h' 'bench/*.cpp')
if ((${#cpp_files[@]})); then
  echo "clang-format: ${#cpp_files[@]} fișiere"
  clang-format --dry-run --Werror "${cpp_files[@]}"
  # clang-tidy covers the host's and the service's own sources, as the build compiles them (the Windows-only
  # sources are not in the compile commands); tests and tools are formatted but not analysed.
  mapfile -t tidy_files < <(printf '%s\n' "${cpp_files[@]}" | grep -E '^(src|service/src|plugins/push/src)/.*\.cpp$' |
    grep -v -E '^src/(shell/windows|tests)/')
  echo "clang-tidy: ${#tidy_files[@]} fișiere"
  printf '%s\n' "${tidy_files[@]}" |
    xargs -P "$(nproc)" -n 8 clang-tidy -p "$build_dir" --quiet --warnings-as-errors='*' 2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
fi
echo "ESLint și TypeScript"
(cd ui && npm run --silent lint)
