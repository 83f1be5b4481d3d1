// Listing a subject folder of 10,000 lessons into PlayerWindow's list, against a bare
// directory read (opendir/readdir, names copied out) of the same folder in the same run.
// The goal is a ratio of at most 1.5.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <thread>  // steady_clock; <chrono> itself does not build with the GBK texts
#include <vector>

#include "bench/player_bench_support.h"
#include "forms/player_unit_names.h"
#include "forms/window_descriptions.h"
#include "platform/files/file_search.h"
#include "player/lesson_list.h"

namespace velnor::bench {
namespace {

constexpr int kLessons = 10000;
const Text kSubject = "\\velnor\\sz\\";

// One program with the folder, shared by the three benchmarks.
BenchProgram& lessonProgram() {
    static BenchProgram* p = [] {
        auto* made = new BenchProgram;
        for (int i = 0; i < kLessons; ++i) {
            // Chinese names, as lesson packages have them: "第N课 小兔子乖乖.swf".
            made->writeFile(kSubject + "第" + std::to_string(i) + "课 小兔子乖乖.swf", "");
        }
        return made;
    }();
    return *p;
}

size_t bareDirectoryRead(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names.size();
}

// A fresh PlayerWindow without its creation steps (no handlers bound), so that only the
// scan fills the list.
UnitRef freshList(BenchProgram& p) {
    p.rt.destroyWindow(forms::kPlayerWindow);
    p.handlers = HandlerRegistry();
    p.rt.loadWindow(forms::kPlayerWindow);
    return {forms::kPlayerWindow, forms::player_units::kLessonList};
}

void BM_ScanLessonFolder(benchmark::State& state) {
    BenchProgram& p = lessonProgram();
    const Text folder = programFolder() + kSubject;
    for (auto _ : state) {
        state.PauseTiming();
        const UnitRef list = freshList(p);
        state.ResumeTiming();
        player::scanLessonFolder(p.rt, list, folder);
        benchmark::DoNotOptimize(p.rt.listItemCount(list));
    }
    state.SetItemsProcessed(state.iterations() * kLessons);
}
BENCHMARK(BM_ScanLessonFolder)->Unit(benchmark::kMillisecond);

void BM_BareDirectoryRead(benchmark::State& state) {
    lessonProgram();
    const std::string folder = nativePath(programFolder() + kSubject);
    for (auto _ : state) benchmark::DoNotOptimize(bareDirectoryRead(folder));
    state.SetItemsProcessed(state.iterations() * kLessons);
}
BENCHMARK(BM_BareDirectoryRead)->Unit(benchmark::kMillisecond);

// The platform's search alone, without the list: what the scan builds on.
void BM_FileSearchOnly(benchmark::State& state) {
    lessonProgram();
    const Text pattern = programFolder() + kSubject + "*.swf";
    for (auto _ : state) {
        FileSearch search;
        int names = 0;
        for (Text name = search.first(pattern); !name.empty(); name = search.next()) ++names;
        benchmark::DoNotOptimize(names);
    }
    state.SetItemsProcessed(state.iterations() * kLessons);
}
BENCHMARK(BM_FileSearchOnly)->Unit(benchmark::kMillisecond);

// Both, alternated in each iteration, so the ratio is taken under the same conditions.
void BM_ScanToBareReadRatio(benchmark::State& state) {
    BenchProgram& p = lessonProgram();
    const Text folder = programFolder() + kSubject;
    const std::string native = nativePath(folder);
    double scanSeconds = 0, bareSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        const UnitRef list = freshList(p);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(bareDirectoryRead(native));
        const auto t1 = Clock::now();
        player::scanLessonFolder(p.rt, list, folder);
        const auto t2 = Clock::now();
        state.ResumeTiming();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        scanSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["scan_ms"] = scanSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = scanSeconds / bareSeconds;
}
BENCHMARK(BM_ScanToBareReadRatio)->Iterations(50);

// A package made on Windows: folders and extensions in upper case, found through the path
// rule (the subject folder is asked for as "\\velnor\\sz\\"), each name's item checked to
// play that very file.
void BM_ScanWindowsPackage(benchmark::State& state) {
    constexpr int kPackageLessons = kLessons;
    static BenchProgram* p = [] {
        auto* made = new BenchProgram;
        for (int i = 0; i < kPackageLessons; ++i)
            made->writeFile("\\VELNOR\\SZ\\第" + std::to_string(i) + "课 小兔子乖乖.SWF", "");
        return made;
    }();
    overrideProgramFolder(p->folder);  // the other benchmarks have run: this one is last
    const Text folder = programFolder() + kSubject;
    for (auto _ : state) {
        state.PauseTiming();
        const UnitRef list = freshList(*p);
        state.ResumeTiming();
        player::scanLessonFolder(p->rt, list, folder);
        if (p->rt.listItemCount(list) != kPackageLessons) state.SkipWithError("not every lesson was listed");
    }
    state.SetItemsProcessed(state.iterations() * kPackageLessons);
}
BENCHMARK(BM_ScanWindowsPackage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velnor::bench

BENCHMARK_MAIN();
