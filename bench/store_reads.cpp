// Reads of the progress store by the game's own key names (shell/GameKeys.h, plain C strings), as
// components make them every frame: nanoseconds and heap allocations per read, for a short key
// and for the longest one, unscoped (a shared key) and scoped to a campaign ("hostage/KEY").
// Run: build/store_reads
#include <benchmark/benchmark.h>

#include <atomic>

#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

extern std::atomic<unsigned long long> g_allocations;

namespace {

void read(benchmark::State& state, const char* key, bool scoped) {
    cs::ProgressStore store;
    cs::ProgressStore::KeyRules rules;
    rules.game_keys = {keys::npa};
    store.set_rules(rules);
    if (scoped) store.set_scope("hostage");
    store.set_int(key, 1);
    const unsigned long long before = g_allocations.load();
    std::int64_t sum = 0;
    for (auto _ : state) {
        sum += store.get_int(key);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs_per_read"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK_CAPTURE(read, short_shared_key, keys::npa, false);
BENCHMARK_CAPTURE(read, short_scoped_key, keys::fire_button, true);
BENCHMARK_CAPTURE(read, long_scoped_key, keys::totall_enemies, true);

BENCHMARK_MAIN();
