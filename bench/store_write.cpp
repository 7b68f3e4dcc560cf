// Cost of one durable progress write (WAL, synchronous FULL) on the machine's disk,
// of a batch of several keys written as one (a delivery: reward and unlock; a first
// run: nine keys), and of a read, which comes from memory. A batch is one commit, so
// it should cost about what a single write does.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/progress_store.h"

namespace {

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hitchhaul-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_DurableSetInt(benchmark::State& state) {
    std::string dir = MakeTempDir();
    {
        auto store = hh::ProgressStore::OpenAt(dir);
        int32_t value = 0;
        for (auto _ : state) store->SetInt("PlayerEarning", ++value);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond);

// Arg: keys in the batch. 2 is a delivery (coins and level), 9 a first-run set-up.
void BM_DurableBatch(benchmark::State& state) {
    std::string dir = MakeTempDir();
    {
        auto store = hh::ProgressStore::OpenAt(dir);
        int32_t value = 0;
        for (auto _ : state) {
            ++value;
            hh::ProgressBatch batch(*store);
            batch.SetInt("PlayerEarning", value);
            for (int64_t k = 1; k < state.range(0); ++k) batch.SetInt("Key" + std::to_string(k), value);
            batch.Commit();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableBatch)->Arg(2)->Arg(9)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    std::string dir = MakeTempDir();
    {
        auto store = hh::ProgressStore::OpenAt(dir);
        store->SetInt("PlayerEarning", 1000);
        for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("PlayerEarning"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetInt);

void BM_OpenStore(benchmark::State& state) {
    std::string dir = MakeTempDir();
    hh::ProgressStore::OpenAt(dir)->SetInt("PlayerEarning", 1000);
    for (auto _ : state) benchmark::DoNotOptimize(hh::ProgressStore::OpenAt(dir));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

}  // namespace
