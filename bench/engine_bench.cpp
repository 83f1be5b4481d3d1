// The movie control against Ruffle on a bare page, in the same run:
//  - lesson change: setMovie of a local 1 MB lesson until its first frame is shown
//    (the engine already started, the lesson before watched for 1.5 s), against a bare
//    in-place load of the same bytes;
//  - CPU while a 550 x 400, 24 fps lesson plays, against the bare page playing it;
//  - memory (PSS of all processes) growth over 100 lesson changes, their wall time
//    (each change made as soon as the lesson before shows its first frame) and the
//    processor time of a change.
// Needs a display: run under xvfb-run -a (or QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <fstream>
#include <string>

#include "bench/engine_bench_support.h"
#include "platform/movie/ruffle/engine_movie.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor::bench {
namespace {

constexpr int kTimeoutMs = 20000;
constexpr int kWatchedMs = 1500;

EngineMovieFiles builtFiles() {
    return {QString::fromUtf8(VELNOR_BENCH_RUFFLE_DIR), QString::fromUtf8(VELNOR_BENCH_HOST_MOVIE)};
}

struct LessonFiles {
    QTemporaryDir dir;
    std::string path(int i) const { return dir.path().toStdString() + "/lesson" + std::to_string(i) + ".swf"; }
    std::string bytes[2];

    explicit LessonFiles(std::size_t size, int frames = 240) {
        for (int i = 0; i < 2; ++i) {
            swf::FixtureOptions o;
            o.frames = frames + i;  // two different lessons of the same stage and rate
            o.frameRateFixed = 24 * 256;
            o.padToBytes = size;
            const auto movie = swf::makeFixtureMovie(o);
            bytes[i].assign(movie.begin(), movie.end());
            std::ofstream(path(i), std::ios::binary).write(bytes[i].data(), static_cast<std::streamsize>(bytes[i].size()));
        }
    }
};

bool loadAndWait(MovieControl& movie, const std::string& path) {
    movie.setMovie(path);
    return waitUntil([&] { return movie.currentFrame() >= 1; }, kTimeoutMs);
}

void BM_LessonChangeVersusBareLoad(benchmark::State& state) {
    LessonFiles lessons(1 << 20);
    QWidget window;
    window.resize(1120, 410);
    auto movie = createEngineMovie(&window, builtFiles());
    movie->setGeometry({0, 0, 550, 400});
    BarePage bare(&window, builtFiles().ruffleFolder);
    window.show();
    // Start both engines first: the change of lesson is what is measured.
    if (!loadAndWait(*movie, lessons.path(0)) || !bare.loadAndWait(lessons.bytes[0], kTimeoutMs)) {
        state.SkipWithError("the engine did not load the lesson");
        return;
    }
    double oursMs = 0, bareMs = 0;
    int i = 0;
    for (auto _ : state) {
        ++i;
        // A lesson is watched a while before the next: what either side does meanwhile
        // (the control makes the next lesson's page) is not timed, and does not run
        // while the other side is timed.
        pumpEvents(kWatchedMs);
        QElapsedTimer clock;
        clock.start();
        if (!loadAndWait(*movie, lessons.path(i % 2))) state.SkipWithError("lesson change timed out");
        oursMs += clock.nsecsElapsed() / 1e6;
        pumpEvents(kWatchedMs);
        clock.restart();
        if (!bare.loadAndWait(lessons.bytes[i % 2], kTimeoutMs)) state.SkipWithError("bare load timed out");
        bareMs += clock.nsecsElapsed() / 1e6;
    }
    state.counters["ours_ms"] = oursMs / i;
    state.counters["bare_ms"] = bareMs / i;
    state.counters["ratio"] = oursMs / bareMs;
}
BENCHMARK(BM_LessonChangeVersusBareLoad)->Iterations(20)->Unit(benchmark::kMillisecond);

double cpuWhilePlaying(int seconds) {
    const double before = processTreeCpuSeconds();
    pumpEvents(seconds * 1000);
    return (processTreeCpuSeconds() - before) / seconds;
}

// Cores used while the control plays the lesson; 0 when it did not play.
double oursWhilePlaying(const LessonFiles& lessons) {
    QWidget window;
    window.resize(550, 400);
    auto movie = createEngineMovie(&window, builtFiles());
    movie->setGeometry({0, 0, 550, 400});
    window.show();
    if (!loadAndWait(*movie, lessons.path(0))) return 0;
    pumpEvents(1000);
    return cpuWhilePlaying(6);
}

double bareWhilePlaying(const LessonFiles& lessons) {
    QWidget window;
    window.resize(550, 400);
    BarePage bare(&window, builtFiles().ruffleFolder);
    window.show();
    if (!bare.loadAndWait(lessons.bytes[0], kTimeoutMs)) return 0;
    pumpEvents(1000);
    return cpuWhilePlaying(6);
}

void BM_CpuWhilePlayingVersusBarePage(benchmark::State& state) {
    LessonFiles lessons(0, 100000 / 24);
    double ours = 0, bareCpu = 0;
    int round = 0;
    for (auto _ : state) {
        // Alternate which goes first: the first of a pair was measured cheaper or dearer
        // depending on what the previous one left running.
        const bool oursFirst = round++ % 2 == 0;
        for (int part = 0; part < 2; ++part) {
            const bool measureOurs = (part == 0) == oursFirst;
            const double cores = measureOurs ? oursWhilePlaying(lessons) : bareWhilePlaying(lessons);
            if (cores == 0) return state.SkipWithError("the lesson did not play");
            (measureOurs ? ours : bareCpu) += cores;
            pumpEvents(1500);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_cores"] = ours / n;
    state.counters["bare_cores"] = bareCpu / n;
    state.counters["ratio"] = ours / bareCpu;
}
BENCHMARK(BM_CpuWhilePlayingVersusBarePage)->Iterations(4)->Unit(benchmark::kSecond);

void BM_MemoryOver100LessonChanges(benchmark::State& state) {
    LessonFiles lessons(256 * 1024);
    QWidget window;
    window.resize(550, 400);
    auto movie = createEngineMovie(&window, builtFiles());
    movie->setGeometry({0, 0, 550, 400});
    window.show();
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) loadAndWait(*movie, lessons.path(i % 2));  // warm up
        pumpEvents(2000);
        const long long before = processTreePssBytes();
        // Each change as soon as the lesson before shows its first frame: a child
        // pressing the next button again and again.
        QElapsedTimer backToBack;
        backToBack.start();
        const double cpuBefore = processTreeCpuSeconds();
        for (int i = 0; i < 100; ++i)
            if (!loadAndWait(*movie, lessons.path(i % 2))) return state.SkipWithError("lesson change timed out");
        state.counters["back_to_back_100_s"] = backToBack.nsecsElapsed() / 1e9;
        // Processor time of all processes: what a change costs, however busy the machine.
        state.counters["cpu_per_change_s"] = (processTreeCpuSeconds() - cpuBefore) / 100;
        pumpEvents(2000);
        const long long after = processTreePssBytes();
        state.counters["pss_before_MB"] = before / 1048576.0;
        state.counters["pss_after_MB"] = after / 1048576.0;
        state.counters["growth_per_change_MB"] = (after - before) / 100.0 / 1048576.0;
    }
}
BENCHMARK(BM_MemoryOver100LessonChanges)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace velnor::bench
