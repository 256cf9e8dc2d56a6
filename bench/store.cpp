// The key-value store: a write followed by a flush (one committed, fsynced transaction), a batch of
// writes saved by one flush, and reads of an int and a string. The file lives in a fresh folder
// under $TMPDIR (or /tmp); put TMPDIR on the disk you care about.

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class StoreFolder {
public:
    StoreFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "legwork-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
        log.SetConsole(false);
    }
    ~StoreFolder()
    {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    std::string File() const { return _path + "/store.sqlite"; }
    Log log;

private:
    std::string _path;
};

void WriteAndFlush(benchmark::State& state)
{
    StoreFolder folder;
    KeyValueStore store(folder.log, folder.File());
    int32_t bank = 0;
    for (auto _ : state) {
        store.SetInt("Bank", ++bank);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
}

void TenWritesOneFlush(benchmark::State& state)
{
    StoreFolder folder;
    KeyValueStore store(folder.log, folder.File());
    int32_t n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) store.SetInt("Skin_" + std::to_string(i), ++n % 3);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
}

void ReadInt(benchmark::State& state)
{
    StoreFolder folder;
    KeyValueStore store(folder.log, folder.File());
    for (int i = 0; i < 50; ++i) store.SetInt("Key" + std::to_string(i), i);
    store.SetInt("Difficulty", 2);
    store.Flush();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Difficulty"));
}

void ReadString(benchmark::State& state)
{
    StoreFolder folder;
    KeyValueStore store(folder.log, folder.File());
    store.SetString("SelectedSkin", "Skin_Robot_Golden");
    store.Flush();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("SelectedSkin"));
}

}  // namespace

BENCHMARK(WriteAndFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenWritesOneFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadInt);
BENCHMARK(ReadString);

BENCHMARK_MAIN();
