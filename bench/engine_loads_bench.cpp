// Loads of the movie control, measured on the real engine:
//  - the longest stall of the GUI thread while a 50 MB local lesson loads (from
//    setMovie until the engine reports it loaded);
//  - how soon a superseded web fetch ends after it is cancelled, the server silent;
//  - how soon a local load that is decompressing a large lesson ends after a cancel;
//  - memory (PSS of the program and its engine processes) after 20 and after 300
//    lesson changes through lessons of varied content.
// Needs a display: run under xvfb-run -a (or QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QWidget>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/engine_bench_support.h"
#include "platform/movie/ruffle/engine_movie.h"
#include "platform/movie/ruffle/lesson_bytes.h"
#include "platform/movie/ruffle/lesson_loader.h"
#include "tests/platform/net/tiny_http_server.h"
#include "tools/swfgen/lesson_fixture.h"
#include "tools/swfgen/varied_lesson.h"

namespace velnor::bench {
namespace {

constexpr int kTimeoutMs = 30000;

EngineMovieFiles builtFiles() {
    return {QString::fromUtf8(VELNOR_BENCH_RUFFLE_DIR), QString::fromUtf8(VELNOR_BENCH_HOST_MOVIE)};
}

std::string writeFile(const QTemporaryDir& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = dir.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct ShownControl {
    ShownControl() {
        window.resize(550, 400);
        movie = createEngineMovie(&window, builtFiles());
        movie->setGeometry({0, 0, 550, 400});
        movie->setVisible(true);
        window.show();
    }
    bool loadAndWait(const std::string& path) {
        movie->setMovie(path);
        return waitUntil([&] { return movie->totalFrames() > 0; }, kTimeoutMs);
    }
    QWidget window;
    std::unique_ptr<MovieControl> movie;
};

void BM_GuiThreadStallWhileA50MbLessonLoads(benchmark::State& state) {
    QTemporaryDir dir;
    swf::FixtureOptions small;
    small.frames = 100;
    const auto warmUp = writeFile(dir, "small.swf", swf::makeFixtureMovie(small));
    swf::FixtureOptions big = small;
    big.frames = 101;
    big.padToBytes = 50u << 20;
    big.compression = swf::Compression::Zlib;
    const auto bigPath = writeFile(dir, "big.swf", swf::makeFixtureMovie(big));
    ShownControl control;
    double longestMs = 0, loadMs = 0;
    for (auto _ : state) {
        if (!control.loadAndWait(warmUp)) return state.SkipWithError("the engine did not start");
        pumpEvents(300);
        // The call that starts the load and every turn of the event loop until the engine
        // has it are timed: the longest is the longest stall.
        QElapsedTimer whole, turn;
        whole.start();
        turn.start();
        control.movie->setMovie(bigPath);
        double longest = turn.nsecsElapsed() / 1e6;
        while (control.movie->totalFrames() != 101) {
            if (whole.elapsed() > kTimeoutMs) return state.SkipWithError("the big lesson did not load");
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, turn.nsecsElapsed() / 1e6);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        longestMs = std::max(longestMs, longest);
        loadMs += whole.elapsed();
    }
    state.counters["longest_gui_stall_ms"] = longestMs;
    state.counters["load_ms"] = loadMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GuiThreadStallWhileA50MbLessonLoads)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SupersededWebFetchEnds(benchmark::State& state) {
    testing::TinyHttpServer server;
    server.set("/silent.swf", {200, "", "", true});
    double longestMs = 0;
    for (auto _ : state) {
        std::atomic<bool> cancelled{false};
        const int before = server.requestCount();
        std::thread fetch([&] { engine::fetchWebLesson(server.url("/silent.swf"), cancelled); });
        while (server.requestCount() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QElapsedTimer clock;
        clock.start();
        cancelled = true;
        fetch.join();
        longestMs = std::max(longestMs, clock.nsecsElapsed() / 1e6);
    }
    state.counters["longest_end_after_cancel_ms"] = longestMs;
}
BENCHMARK(BM_SupersededWebFetchEnds)->Iterations(20)->Unit(benchmark::kMillisecond);

// A small zlib file (about 130 KB) that decompresses to 127 MB, near the most a lesson
// may hold: its load is cancelled 20 ms in, while it decompresses.
void BM_CancelledCompressedLoadEnds(benchmark::State& state) {
    QTemporaryDir dir;
    swf::MovieWriter movie({});
    movie.tag(87, swf::Bytes(127u << 20, 0));  // DefineBinaryData: kept, never shown
    movie.showFrame();
    const auto path = writeFile(dir, "bulky.swf", swf::compressMovie(movie.finish(swf::Compression::None),
                                                                     swf::Compression::Zlib));
    double longestMs = 0, wholeMs = 0;
    for (auto _ : state) {
        std::atomic<bool> cancelled{false};
        std::thread load([&] { engine::prepareLesson(path, cancelled); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QElapsedTimer clock;
        clock.start();
        cancelled = true;
        load.join();
        longestMs = std::max(longestMs, clock.nsecsElapsed() / 1e6);
    }
    const std::atomic<bool> never{false};
    QElapsedTimer clock;
    clock.start();
    engine::prepareLesson(path, never);
    wholeMs = clock.nsecsElapsed() / 1e6;
    state.counters["longest_end_after_cancel_ms"] = longestMs;
    state.counters["uncancelled_load_ms"] = wholeMs;
}
BENCHMARK(BM_CancelledCompressedLoadEnds)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_MemoryAfter20And300VariedLessonChanges(benchmark::State& state) {
    QTemporaryDir dir;
    std::vector<std::string> lessons;
    for (std::uint32_t seed = 0; seed < 10; ++seed)
        for (int kind = 0; kind < swf::kLessonContentKinds; ++kind)
            lessons.push_back(writeFile(dir, "lesson" + std::to_string(lessons.size()) + ".swf",
                                        swf::makeVariedLesson({static_cast<swf::LessonContent>(kind), seed, 60})));
    ShownControl control;
    int pageLoads = 0;
    auto* view = control.window.findChild<QWebEngineView*>();
    QObject::connect(view, &QWebEngineView::loadStarted, view, [&] { ++pageLoads; });
    for (auto _ : state) {
        long long after20 = 0;
        for (int change = 1; change <= 300; ++change) {
            if (!control.loadAndWait(lessons[static_cast<std::size_t>(change) % lessons.size()]))
                return state.SkipWithError("a lesson change timed out");
            pumpEvents(150);  // it plays a little, as a child would see it
            if (change == 20) {
                pumpEvents(1500);
                after20 = processTreePssBytes();
            }
        }
        pumpEvents(1500);
        const long long after300 = processTreePssBytes();
        state.counters["pss_after_20_MB"] = after20 / 1048576.0;
        state.counters["pss_after_300_MB"] = after300 / 1048576.0;
        state.counters["growth_20_to_300_MB"] = (after300 - after20) / 1048576.0;
        state.counters["page_loads"] = pageLoads;
    }
}
BENCHMARK(BM_MemoryAfter20And300VariedLessonChanges)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace velnor::bench
