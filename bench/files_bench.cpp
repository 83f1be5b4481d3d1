// Speed of settings reads and atomic writes, on a small file and on a 10 MB one, and of a
// file search over a folder of lessons.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/file_search.h"
#include "platform/files/ini_file.h"

namespace velnor {
namespace {

// Makes a unique folder under /tmp through mkdtemp, which rewrites the XXXXXX of the writable
// pattern buffer in place. The folder and its contents are removed on destruction, with errors
// ignored.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = "/tmp/velnor-bench-XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : "/tmp";
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string settingsOfSize(std::size_t size) {
    std::string content;
    // Each filler section "[s0]\r\nkey=value\r\n" is 17 bytes while i has one digit, so a size of
    // 100 takes six sections (102 bytes) before the target section is appended last.
    for (int i = 0; content.size() < size; ++i) content += "[s" + std::to_string(i) + "]\r\nkey=value\r\n";
    return content + "[屏保设置]\r\n保护时长=30\r\n";
}

void iniReadWrite(benchmark::State& state, bool write) {
    BenchFolder folder;
    const std::string path = folder.path() + "/peizi.ini";
    std::ofstream(path, std::ios::binary) << settingsOfSize(static_cast<std::size_t>(state.range(0)));
    // The file is written through the native '/' path, but the ini functions are given the
    // program's backslash form of the same path.
    const Text file = folder.path() + "\\peizi.ini";
    int n = 0;
    for (auto _ : state) {
        if (write) {
            // The value cycles through 0 to 999, so successive writes change the file's content.
            benchmark::DoNotOptimize(iniWrite(file, "屏保设置", "保护时长", std::to_string(n++ % 1000)));
        } else {
            benchmark::DoNotOptimize(iniRead(file, "屏保设置", "保护时长"));
        }
    }
}
void iniRead(benchmark::State& state) { iniReadWrite(state, false); }
void iniWrite(benchmark::State& state) { iniReadWrite(state, true); }
// Each runs on a 100-byte file and on a 10 MiB one (10 << 20 = 10485760 bytes).
BENCHMARK(iniRead)->Arg(100)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(iniWrite)->Arg(100)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

void searchLessons(benchmark::State& state) {
    BenchFolder folder;
    // Odd i gives .swf and even i gives .txt, so 200 files hold 100 matches for the pattern.
    for (int i = 0; i < state.range(0); ++i) {
        std::ofstream(folder.path() + "/lesson" + std::to_string(i) + (i % 2 ? ".swf" : ".txt"));
    }
    const Text pattern = folder.path() + "\\*.swf";
    for (auto _ : state) {
        FileSearch search;
        int found = 0;
        // The search reports its end with an empty name.
        for (Text name = search.first(pattern); !name.empty(); name = search.next()) ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(searchLessons)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velnor

BENCHMARK_MAIN();
