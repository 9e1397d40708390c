// What a save costs: the atomic rewrite alone, and with the read-back and the backup that follow it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "rules/save_record.h"

namespace {

// Times saving and decoding on real files and bytes. Each save benchmark makes its own temporary
// folder, whose name mkdtemp completes in place, and removes it after the loop, so neither step is
// timed. Raising `pickups` gives each pass different data to write.
std::string tempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "trottaway-bench-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

void BM_SaveOnly(benchmark::State& state) {
  const std::string dir = tempFolder();
  CorvaleData data = defaultSaveData();
  for (auto _ : state) {
    ++data.pickups;
    benchmark::DoNotOptimize(writeSaveFile(savePath(dir), data).ok);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveOnly)->Unit(benchmark::kMillisecond);

void BM_SaveWithBackup(benchmark::State& state) {
  const std::string dir = tempFolder();
  CorvaleData data = defaultSaveData();
  for (auto _ : state) {
    ++data.pickups;
    benchmark::DoNotOptimize(writeSaveFile(savePath(dir), data).ok);
    // Runs after the write, with the same data, so the added time is the cost of the backup step.
    benchmark::DoNotOptimize(refreshBackup(savePath(dir), backupPath(dir), data).ok);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveWithBackup)->Unit(benchmark::kMillisecond);

void BM_DecodeSave(benchmark::State& state) {
  // Encoded once outside the loop, so only decoding is timed.
  const std::vector<uint8_t> bytes = encodeSave(defaultSaveData());
  for (auto _ : state) benchmark::DoNotOptimize(decodeSave(bytes).record.has_value());
}
BENCHMARK(BM_DecodeSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
