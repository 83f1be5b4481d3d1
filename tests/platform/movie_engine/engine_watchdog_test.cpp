// The page watchdog: a page whose engine is still working on a frame is not one that
// stopped answering, and its lesson's lines reach the trace log; a page stuck in an
// endless script of its own is still made anew, and the next lesson plays.
#include <gtest/gtest.h>

#include <QWebEnginePage>
#include <QWebEngineView>

#include <iostream>
#include <sstream>

#include "tests/platform/movie_engine/engine_test_support.h"
#include "tools/swfgen/swf_writer.h"

namespace velnor {
namespace {

using testing::LessonFolder;
using testing::MovieWindow;
using testing::waitUntil;

constexpr const char* kRenewed = "starts again empty";

// The getter of a property "v" that recurses `this.n` levels deep through new
// objects with the same getter:
//   deep() { if (this.n > 0) { var c = {}; c.n = this.n - 1; c.addProperty("v", deep, null);
//            return c.v + 1; } return 0; }
void defineDeepGetter(swf::ActionAssembler& a) {
    a.defineFunction("deep", {}, [](swf::ActionAssembler& f) {
        auto leaf = f.newLabel();
        f.push("this").getVariable().push("n").getMember().push(0).greater().not_().ifTrue(leaf);
        f.push("c", 0, "Object").newObject().defineLocal();
        f.push("c").getVariable().push("n").push("this").getVariable().push("n").getMember().push(1).subtract().setMember();
        f.push(swf::Null{}).push("deep").getVariable().push("v", 3).push("c").getVariable().push("addProperty").callMethod().pop();
        f.push("c").getVariable().push("v").getMember().push(1).add2().returnValue();
        f.bind(leaf);
        f.push(0).returnValue();
    });
}

// A lesson of `frames` frames at 1 frame a second whose frame `busyFrame` traces
// "line 0" .. "line <lines - 1>", then reads a property 200 getters deep again and
// again for `busyMs` by the engine's clock, then traces "worked".
swf::Bytes busyFrameLesson(int frames, int busyFrame, int lines, int busyMs) {
    swf::MovieWriter movie({.width = 300, .height = 200, .frameRateFixed = 1 * 256, .version = 8});
    movie.fileAttributes(0);
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame == busyFrame) {
            swf::ActionAssembler a;
            defineDeepGetter(a);
            for (int i = 0; i < lines; ++i) a.push("line " + std::to_string(i)).trace();
            a.push("t0").getTime().setVariable();
            auto again = a.newLabel();
            a.bind(again);
            a.push("o", 0, "Object").newObject().setVariable();
            a.push("o").getVariable().push("n", 200).setMember();
            a.push(swf::Null{}).push("deep").getVariable().push("v", 3).push("o").getVariable().push("addProperty").callMethod().pop();
            a.push("s").push("o").getVariable().push("v").getMember().setVariable();
            a.getTime().push("t0").getVariable().subtract().push(busyMs).less2().ifTrue(again);
            a.push("worked").trace();
            movie.doAction(a);
        }
        movie.showFrame();
    }
    return movie.finish(swf::Compression::None);
}

// Standard error (where the trace log writes) of a control made with VELNOR_TRACE set.
struct TracedWindow {
    TracedWindow() {
        setenv("VELNOR_TRACE", "", 1);
        w = std::make_unique<MovieWindow>();
        unsetenv("VELNOR_TRACE");
        realErr = std::cerr.rdbuf(log.rdbuf());
    }
    ~TracedWindow() {
        std::cerr.rdbuf(realErr);
        std::cerr << log.str();
    }
    std::string text() const { return log.str(); }
    std::unique_ptr<MovieWindow> w;
    std::ostringstream log;
    std::streambuf* realErr = nullptr;
};

// As the trace tests of another project that recurse deeply through addProperty
// getters: a first frame of 1 frame a second traces its 256 lines, then works until
// the engine's own bound on a frame's script ends it, which is later than the first
// answer would have been due. Every line reaches the trace log, and the page is not
// made anew while its engine works.
TEST(EngineWatchdog, ALessonWorkingOnItsFirstFrameUntilTheEngineStopsItGetsItsLinesOut) {
    LessonFolder folder;
    TracedWindow t;
    constexpr int kLines = 256;
    t.w->control->setMovie(folder.writeBytes("deep.swf", busyFrameLesson(3, 1, kLines, 60000)));
    const std::string last = "trace: line " + std::to_string(kLines - 1) + "\n";
    const bool traced = waitUntil([&] { return t.text().find(last) != std::string::npos; }, 40000);
    const std::string log = t.text();
    ASSERT_TRUE(traced) << "the lines did not reach the trace log:\n" << log.substr(0, 2000);
    std::size_t at = 0;
    for (int i = 0; i < kLines; ++i) {
        const std::size_t line = log.find("trace: line " + std::to_string(i) + "\n", at);
        ASSERT_NE(line, std::string::npos) << "line " << i;
        at = line;
    }
    EXPECT_EQ(log.substr(0, at).find(kRenewed), std::string::npos) << "the page was made anew while its engine worked";
}

// A later frame that works for 10 s, under the engine's bound: the lesson plays on
// after it in the same page, as when the engine plays it alone.
TEST(EngineWatchdog, ALessonWhoseFrameWorksLongPlaysOnInItsPage) {
    LessonFolder folder;
    TracedWindow t;
    t.w->control->setMovie(folder.writeBytes("long.swf", busyFrameLesson(8, 3, 1, 10000)));
    ASSERT_TRUE(waitUntil([&] { return t.w->control->currentFrame() >= 2; }, 20000));
    QWebEnginePage* page = t.w->window->findChild<QWebEngineView*>()->page();
    const bool playedOn = waitUntil([&] { return t.w->control->currentFrame() >= 5; }, 30000);
    EXPECT_TRUE(playedOn) << "the lesson did not play past its long frame: " << t.w->control->currentFrame();
    EXPECT_NE(t.text().find("trace: worked\n"), std::string::npos);
    EXPECT_EQ(t.text().find(kRenewed), std::string::npos) << t.text();
    EXPECT_EQ(t.w->window->findChild<QWebEngineView*>()->page(), page);
    EXPECT_EQ(t.w->control->totalFrames(), 8);
}

// A lesson that runs an endless loop in its page (ExternalInterface.call of a function
// expression): the engine cannot end that script, and the page is made anew within the
// answer bound, the engine's bound and the margin; the next lesson plays.
TEST(EngineWatchdog, APageStuckInAnEndlessScriptOfItsOwnIsMadeAnew) {
    LessonFolder folder;
    constexpr int kFrames = 200;
    swf::MovieWriter movie({.width = 300, .height = 200, .frameRateFixed = 30 * 256, .version = 8});
    movie.fileAttributes(0);
    for (int i = 0; i < kFrames; ++i) {
        if (i == 30) {
            swf::ActionAssembler a;
            a.push("function () { while (true) {} }", 1).pushPath("flash.external.ExternalInterface").push("call").callMethod().pop();
            movie.doAction(a);
        }
        movie.showFrame();
    }
    TracedWindow t;
    const auto page = [&] { return t.w->window->findChild<QWebEngineView*>()->page(); };
    t.w->control->setMovie(folder.writeBytes("endless.swf", movie.finish(swf::Compression::None)));
    ASSERT_TRUE(waitUntil([&] { return t.w->control->totalFrames() == kFrames; }, 20000));
    QWebEnginePage* stuck = page();
    // 4 s and three frames, 15 s, 3 s, and a look at the renderer: within 30 s.
    const bool renewed = waitUntil([&] { return page() != stuck; }, 30000);
    EXPECT_TRUE(renewed) << "the stuck page was not made anew";
    EXPECT_NE(t.text().find("stopped answering"), std::string::npos);

    swf::FixtureOptions next;
    next.frames = kFrames;
    next.frameRateFixed = 30 * 256;
    t.w->control->setMovie(folder.write("next.swf", next));
    EXPECT_TRUE(waitUntil([&] { return t.w->control->isPlaying() && t.w->control->currentFrame() >= 2; }, 20000));
}

}  // namespace
}  // namespace velnor
