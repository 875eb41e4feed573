#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/services/PlayerPrefs.h"
#include "platform/services/PrefsCodec.h"

namespace {

using namespace hl;

// A store of `count` integer keys, "Key000000" upwards: 60,000 of them make a file of about
// 1.4 MB, and about 600,000 reach the largest file the store reads (16 MiB).
PrefMap IntegerKeys(long count) {
    PrefMap values;
    for (long i = 0; i < count; ++i) {
        std::string key = std::to_string(i);
        key.insert(0, 9 - key.size(), '0');
        values.emplace("Key" + key, static_cast<std::int32_t>(i));
    }
    return values;
}

// The text of a save: what the frame that saves spends before the file is written.
void BM_PrefsEncode(benchmark::State& state) {
    const PrefMap values = IntegerKeys(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = PrefsCodec::Encode(values);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrefsEncode)->Arg(100)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond);

// A whole save of a changed store: the text, the temporary written and synced, the rename and the
// folder's sync, on the disk of the system's temporary folder.
void BM_PrefsSave(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "highline-prefs-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    PlayerPrefs::Open(folder / "prefs.json");
    PlayerPrefs::ReplaceAll(IntegerKeys(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        PlayerPrefs::SetInt("Changed", ++round);
        benchmark::DoNotOptimize(PlayerPrefs::Save());
    }
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PrefsSave)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond);

}  // namespace
