// resolveAsset on the embedded UI: the entry document (target < 50 µs), the
// largest entry, and a client-side route that falls back to the entry.

#include "core/EmbeddedAssets.h"
#include "core/ResolveAsset.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using namespace Treplinor;

// Resolves the same path each iteration; bytes keeps the size of the last result, so bytes
// processed is iterations × that size, e.g. 10,000 iterations of a 20 KB body report 200 MB.
void run(benchmark::State& state, std::string const& path)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto resolved = resolveAsset(embedded_ui_assets(), path);
        bytes = resolved.bytes.size();
        // Keeps the resolved result from being optimised away, so the call is really timed.
        benchmark::DoNotOptimize(resolved);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetLabel(path);
}

// Chooses the entry with the greatest original_size; BM_LargestAsset calls it before run, so the
// search stays out of the timed loop.
std::string largest_key()
{
    auto entries = embedded_ui_assets().entries();
    auto largest = std::ranges::max_element(entries, {}, &AssetEntry::original_size);
    return std::string(largest->key);
}

void BM_EntryDocument(benchmark::State& state) { run(state, "/index.html"); }
void BM_ClientRoute(benchmark::State& state) { run(state, "/admin/generate-bills"); }
// The key is looked up each time this benchmark runs, so it follows whatever assets are embedded.
void BM_LargestAsset(benchmark::State& state) { run(state, largest_key()); }

BENCHMARK(BM_EntryDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientRoute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestAsset)->Unit(benchmark::kMicrosecond);

}
