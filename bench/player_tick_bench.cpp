// The cost of one progress tick of PlayerWindow, which runs every 10 ms while the window
// is open: called directly, and as the runtime delivers it from the timer.
#include <benchmark/benchmark.h>

#include "bench/player_bench_support.h"
#include "forms/player_unit_names.h"
#include "forms/window_descriptions.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor::bench {
namespace {

using namespace forms::player_units;

enum class Mode { Halted, NoMode, LoopOne };

// PlayerWindow open with one 1000-frame lesson started.
struct TickSetup {
    explicit TickSetup(Mode mode) {
        swf::FixtureOptions o;
        o.frames = 1000;
        const swf::Bytes lesson = swf::makeFixtureMovie(o);
        p.writeFile("\\velnor\\sz\\lesson.swf", std::string(lesson.begin(), lesson.end()));
        p.program.state.lessonFolder = "\\velnor\\sz\\";
        p.rt.loadWindow(forms::kPlayerWindow);
        p.rt.doubleClickItem({forms::kPlayerWindow, kLessonList}, 0);
        if (mode == Mode::LoopOne) p.rt.click({forms::kPlayerWindow, kLoopOneRadio});
        if (mode == Mode::Halted) p.rt.click({forms::kPlayerWindow, kPause});
    }
    BenchProgram p;
};

void BM_ProgressTickCall(benchmark::State& state) {
    TickSetup s(static_cast<Mode>(state.range(0)));
    const EventArgs args{{forms::kPlayerWindow, kProgressTimer}};
    for (auto _ : state) s.p.handlers.call("tickPlayback", args);
}
BENCHMARK(BM_ProgressTickCall)->ArgName("halted0_nomode1_loopone2")->Arg(0)->Arg(1)->Arg(2);

void BM_ProgressTickFromTimer(benchmark::State& state) {
    TickSetup s(Mode::NoMode);
    for (auto _ : state) s.p.backend.loop().advance(10);  // one timer event, one tick
}
BENCHMARK(BM_ProgressTickFromTimer);

}  // namespace
}  // namespace velnor::bench

BENCHMARK_MAIN();
