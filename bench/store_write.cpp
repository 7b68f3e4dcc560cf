// Cost of one durable progress write (WAL, synchronous FULL) on the machine's disk,
// and of a read, which comes from memory.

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
