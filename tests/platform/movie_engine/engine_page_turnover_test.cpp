// How the control turns its engine pages over from lesson to lesson: the page made
// ahead, the page of the lesson before, and the time the engine sees in a page that
// waited out of view.
#include <gtest/gtest.h>

#include <QPointer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>

#include "tests/platform/movie_engine/engine_test_support.h"

namespace velnor {
namespace {

using testing::HeldStandardError;
using testing::kLoadTimeoutMs;
using testing::LessonFolder;
using testing::MovieWindow;
using testing::pumpEvents;
using testing::waitUntil;

swf::FixtureOptions lesson(int frames) { return testing::fixtureLesson(frames); }

// The engine pages the control holds now (a page ended is deleted later: not counted).
int livePages(MovieControl& control) {
    auto* owner = dynamic_cast<QObject*>(&control);
    if (!owner) return -1;
    int count = 0;
    for (auto* page : owner->findChildren<QWebEnginePage*>(Qt::FindDirectChildrenOnly))
        if (!page->property("velnorTestEnded").toBool()) ++count;
    return count;
}

QWebEnginePage* shownPage(QWidget* window) {
    auto* view = window->findChild<QWebEngineView*>();
    return view ? view->page() : nullptr;
}

// Runs `script` in the shown page and waits for its result.
QVariant evaluate(QWidget* window, const QString& script) {
    QVariant result;
    bool done = false;
    shownPage(window)->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitUntil([&] { return done; }, 5000);
    return result;
}

// Whether the page shown has the engine running (its host movie waits for lessons).
bool shownPageHasTheEngine(QWidget* window) {
    return evaluate(window, QStringLiteral("(() => { const p = document.querySelector('#stage > *');"
                                           " return !!p && typeof p.velnorLoad === 'function'; })()"))
        .toBool();
}

// Marks every page there is as gone: only pages made from now on count.
void forgetThePagesSoFar(MovieWindow& w) {
    auto* owner = dynamic_cast<QObject*>(w.control.get());
    for (auto* page : owner->findChildren<QWebEnginePage*>(Qt::FindDirectChildrenOnly))
        page->setProperty("velnorTestEnded", true);
}

// Waits for a second page beside the shown one; then tells whether the shown page had
// the engine running (0: it had, 1: it had not, -1: no second page came).
int secondPageComesBeforeTheEngineRuns(MovieWindow& w) {
    if (!waitUntil([&] { return livePages(*w.control) >= 2; }, kLoadTimeoutMs)) return -1;
    return shownPageHasTheEngine(w.window.get()) ? 0 : 1;
}

// Two pages compiling the engine at once, before any page of the renderer had it, left
// the renderer compiling it anew for every later page. The first lesson, and the first
// page after a crash, start alone; the page ahead follows once one has the engine.
TEST(EnginePageTurnover, ThePageAheadWaitsUntilAPageHasTheEngine) {
    LessonFolder folder;
    const auto path = folder.write("first.swf", lesson(400));
    MovieWindow w;
    w.control->setMovie(path);
    EXPECT_EQ(secondPageComesBeforeTheEngineRuns(w), 0);
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() >= 2; }, kLoadTimeoutMs));

    // The renderer ends, and the compiled engine with it.
    HeldStandardError told;  // the renewal after the crash
    QPointer<QWebEnginePage> crashed = shownPage(w.window.get());
    ASSERT_GT(crashed->renderProcessPid(), 0);
    forgetThePagesSoFar(w);
    ::kill(static_cast<pid_t>(crashed->renderProcessPid()), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return shownPage(w.window.get()) != crashed.data(); }, 10000));
    EXPECT_EQ(secondPageComesBeforeTheEngineRuns(w), 0);
    w.control->setMovie(path);
    EXPECT_TRUE(waitUntil([&] { return w.control->currentFrame() >= 2; }, kLoadTimeoutMs));
}

// The page of the lesson before ends once the next lesson shows, not at the change:
// tearing it down would hold up the shared renderer while the next lesson starts. Until
// then it is silent, and it does not outlive the next lesson's first frame for long.
TEST(EnginePageTurnover, TheLessonBeforeFallsSilentAtOnceAndEndsOnceTheNextShows) {
    LessonFolder folder;
    const auto first = folder.write("first.swf", lesson(400));
    const auto second = folder.write("second.swf", lesson(300));
    MovieWindow w;
    w.control->setMovie(first);
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() >= 2; }, kLoadTimeoutMs));
    QPointer<QWebEnginePage> before = shownPage(w.window.get());
    ASSERT_FALSE(before->isAudioMuted());

    w.control->setMovie(second);
    ASSERT_TRUE(waitUntil([&] { return shownPage(w.window.get()) != before.data(); }, kLoadTimeoutMs));
    if (before) {
        EXPECT_TRUE(before->isAudioMuted()) << "the lesson before can still be heard";
    }
    ASSERT_TRUE(waitUntil([&] { return w.control->totalFrames() == 300 && w.control->currentFrame() >= 1; },
                          kLoadTimeoutMs));
    EXPECT_TRUE(waitUntil([&] { return before.isNull(); }, 2000)) << "the page of the lesson before lives on";
}

// The engine counts its frames by animation frames. A page that waited out of view must
// not see that time when it is back: the engine would drop its frame phase and start
// its lesson a whole frame late.
TEST(EnginePageTurnover, AnimationFramesLeaveOutTheTimeOutOfView) {
    LessonFolder folder;
    const auto path = folder.write("lesson.swf", lesson(2400));
    MovieWindow w;
    w.control->setMovie(path);
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() >= 2; }, kLoadTimeoutMs));
    // Every animation frame's time, as the page's scripts (the engine among them) see it.
    evaluate(w.window.get(), QStringLiteral(
        "window.seenTimes = [];"
        "(function next(t) { if (t !== undefined) window.seenTimes.push(t); requestAnimationFrame(next); })();"));
    pumpEvents(300);
    w.control->setVisible(false);
    pumpEvents(1500);
    w.control->setVisible(true);
    pumpEvents(500);
    const QVariantList times = evaluate(w.window.get(), QStringLiteral("window.seenTimes")).toList();
    ASSERT_GT(times.size(), 10);
    double longestStep = 0;
    for (qsizetype i = 1; i < times.size(); ++i)
        longestStep = std::max(longestStep, times[i].toDouble() - times[i - 1].toDouble());
    EXPECT_LT(longestStep, 500) << "the time out of view reached the page's animation frames";
    EXPECT_GE(longestStep, 0);
    // And the lesson plays on.
    const int frame = w.control->currentFrame();
    EXPECT_TRUE(waitUntil([&] { return w.control->currentFrame() > frame + 2; }, 5000));
}

}  // namespace
}  // namespace velnor
