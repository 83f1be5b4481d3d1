// The movie control on the real engine: lessons made by the fixture writer are
// played in a window, and the control's readings are checked while they play.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "tests/platform/movie_engine/engine_test_support.h"
#include "tests/platform/movie_engine/lesson_package.h"
#include "platform/net/http_get.h"
#include "tests/platform/net/tiny_http_server.h"
#include "tools/swfgen/stack_overflow_movie.h"

namespace velnor {
namespace {

using testing::HeldStandardError;
using testing::kLoadTimeoutMs;
using testing::LessonFolder;
using testing::MovieWindow;
using testing::pumpEvents;
using testing::waitUntil;

swf::FixtureOptions lesson(int frames, double fps) { return testing::fixtureLesson(frames, fps); }

bool startsPlaying(MovieControl& movie) {
    return waitUntil([&] { return movie.isPlaying() && movie.currentFrame() >= 2; }, kLoadTimeoutMs);
}

// What the movie area shows now.
QImage pictureOf(QWidget* window) {
    auto* view = window->findChild<QWebEngineView*>();
    return view ? view->grab().toImage() : QImage();
}

// True when the picture is one plain colour: the engine's empty state.
bool showsNothing(const QImage& picture) {
    if (picture.isNull()) return false;
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            if (picture.pixel(x, y) != first) return false;
    return true;
}

// The frame that a fixture lesson of `frames` frames shows: its blue bar grows with
// the frame number across 90% of the stage width (550 px, the view's size here).
double shownFixtureFrame(const QImage& picture, int frames) {
    const int row = 356;  // inside the bar, near the bottom of the stage
    int blue = 0;
    for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, row);
        if (std::abs(c.red() - 40) < 30 && std::abs(c.green() - 110) < 30 && std::abs(c.blue() - 220) < 30) ++blue;
    }
    return blue / (550 * 0.9) * frames;
}

// Frames per second over about 1.5 s of play; loose on purpose (the check allows 10%).
double measuredFrameRate(MovieControl& movie) {
    const int first = movie.currentFrame();
    QElapsedTimer clock;
    clock.start();
    pumpEvents(1500);
    const int last = movie.currentFrame();
    return (last - first) * 1000.0 / static_cast<double>(clock.elapsed());
}

// The page the movie area shows now: every lesson plays in a page of its own, and a
// page that breaks down is replaced by a fresh one.
struct ShownPage {
    explicit ShownPage(QWidget* window) : view(window->findChild<QWebEngineView*>()), page(view ? view->page() : nullptr) {}
    bool replaced() const { return view && (page.isNull() || view->page() != page.data()); }
    QWebEngineView* view;
    QPointer<QWebEnginePage> page;
};

TEST(EngineMovie, PlaysLessonsAtTheirOwnRate) {
    LessonFolder folder;
    MovieWindow w;
    w.control->setMovie(folder.write("first.swf", lesson(100, 24)));
    ASSERT_TRUE(startsPlaying(*w.control));
    // 12 fps and 30 fps after 24 fps, each in a page of its own (a page made anew on
    // the way, had one broken down, would be one more: what counts is the rate).
    for (double fps : {12.0, 30.0}) {
        SCOPED_TRACE(fps);
        const ShownPage before(w.window.get());
        w.control->setMovie(folder.write("rate.swf", lesson(2000, fps)));
        ASSERT_TRUE(startsPlaying(*w.control));
        EXPECT_TRUE(before.replaced()) << "a lesson plays in a page no lesson before it had";
        EXPECT_EQ(w.control->totalFrames(), 2000);
        EXPECT_NEAR(measuredFrameRate(*w.control), fps, fps * 0.10);
    }
}

TEST(EngineMovie, StopFreezesTheFrameAndPlayContinuesIt) {
    LessonFolder folder;
    MovieWindow w;
    w.control->setMovie(folder.write("long.swf", lesson(2000, 30)));
    ASSERT_TRUE(startsPlaying(*w.control));

    w.control->stop();
    EXPECT_FALSE(w.control->isPlaying());
    pumpEvents(150);  // reports already on their way settle
    const int frozen = w.control->currentFrame();
    const QImage halted = pictureOf(w.window.get());
    pumpEvents(500);
    EXPECT_EQ(w.control->currentFrame(), frozen);
    EXPECT_FALSE(w.control->isPlaying());
    EXPECT_EQ(pictureOf(w.window.get()), halted);

    w.control->play();
    ASSERT_TRUE(waitUntil([&] { return w.control->isPlaying(); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() > frozen + 5; }, 5000));
    EXPECT_NE(pictureOf(w.window.get()), halted);  // the lesson draws a bar that follows the frame
}

TEST(EngineMovie, ALessonThatHaltsItselfReadsAsNotPlaying) {
    LessonFolder folder;
    auto options = lesson(100, 60);
    options.stopFrame = 60;
    MovieWindow w;
    w.control->setMovie(folder.write("halts.swf", options));
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() == 60 && !w.control->isPlaying(); }, kLoadTimeoutMs));
    pumpEvents(400);
    EXPECT_EQ(w.control->currentFrame(), 60);
    EXPECT_FALSE(w.control->isPlaying());
    EXPECT_EQ(w.control->totalFrames(), 100);
    EXPECT_NEAR(shownFixtureFrame(pictureOf(w.window.get()), 100), 60, 0.5);  // the frame read is the frame shown
}

TEST(EngineMovie, LoopSwitchRepeatsOrHoldsTheLastFrame) {
    LessonFolder folder;
    const auto path = folder.write("short.swf", lesson(30, 60));
    MovieWindow w;

    // Loop on (the default): the frame comes round to the start again.
    w.control->setMovie(path);
    ASSERT_TRUE(startsPlaying(*w.control));
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() >= 25; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() <= 5; }, 5000));
    EXPECT_TRUE(w.control->isPlaying());

    // Loop off: it holds on frame 30 and no longer plays.
    w.control->setLoop(false);
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() == 30 && !w.control->isPlaying(); }, 5000));
    pumpEvents(400);
    EXPECT_EQ(w.control->currentFrame(), 30);
    EXPECT_FALSE(w.control->isPlaying());
    EXPECT_NEAR(shownFixtureFrame(pictureOf(w.window.get()), 30), 30, 0.5);

    // A lesson loaded while loop is off holds too.
    w.control->setMovie(folder.write("short2.swf", lesson(20, 60)));
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() == 20 && !w.control->isPlaying(); }, kLoadTimeoutMs));
}

TEST(EngineMovie, FailuresLeaveAnEmptyMovieAndTheNextLessonPlays) {
    LessonFolder folder;
    auto good = swf::makeFixtureMovie(lesson(200, 30));
    auto zlib = lesson(200, 30);
    zlib.compression = swf::Compression::Zlib;
    auto compressed = swf::makeFixtureMovie(zlib);
    compressed.resize(compressed.size() / 2);  // a partial download
    auto damaged = good;
    damaged.resize(good.size() * 2 / 3);
    const std::string notSwf = folder.writeBytes("notes.swf", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});

    struct Case {
        const char* what;
        std::string movie;
    } cases[] = {
        {"missing file", folder.folder() + "/nothing-here.swf"},
        {"not an SWF", notSwf},
        {"truncated compressed SWF", folder.writeBytes("cut.swf", compressed)},
        {"truncated plain SWF", folder.writeBytes("cut2.swf", damaged)},
        {"a folder", folder.folder()},
        {"empty text", ""},
        {"unreachable address", "http://127.0.0.1:1/lesson.swf"},
    };
    const std::string goodPath = folder.writeBytes("good.swf", good);
    MovieWindow w;
    w.control->setMovie(goodPath);
    ASSERT_TRUE(startsPlaying(*w.control));
    // The engine's messages while the bad lessons come: a breakdown would be told there.
    // (A page made anew because it grew between lessons is not one, and may happen here.)
    HeldStandardError messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.control->setMovie(goodPath);
        ASSERT_TRUE(startsPlaying(*w.control));
        w.control->setMovie(c.movie);
        pumpEvents(c.movie.starts_with("http") ? 1500 : 300);
        EXPECT_EQ(w.control->totalFrames(), 0);
        EXPECT_EQ(w.control->currentFrame(), 0);
        EXPECT_FALSE(w.control->isPlaying());
        EXPECT_EQ(w.control->movie(), c.movie);
        EXPECT_TRUE(showsNothing(pictureOf(w.window.get())));  // not the lesson before it
    }
    w.control->setMovie(goodPath);
    ASSERT_TRUE(startsPlaying(*w.control));
    EXPECT_EQ(w.control->totalFrames(), 200);
    messages.release();
    // Each failure is told by name, and none of them broke the engine.
    for (const auto& c : cases) EXPECT_NE(messages.text().find("cannot play " + c.movie + ":"), std::string::npos) << c.what;
    EXPECT_EQ(messages.text().find("starts again empty"), std::string::npos);
}

TEST(EngineMovie, PathsAreGbkTextsWithBackslashes) {
    LessonFolder folder;
    // A subject folder named in Chinese, written the way the logic builds lesson paths.
    const std::string chineseUtf8 = "\xe8\xaf\xbe\xe7\xa8\x8b";  // the folder's name on disk
    const std::string chineseGbk = "\xbf\xce\xb3\xcc";           // the same name as the logic holds it
    std::filesystem::create_directory(folder.folder() + "/" + chineseUtf8);
    folder.write(chineseUtf8 + "/lesson.swf", lesson(150, 30));
    MovieWindow w;
    w.control->setMovie(folder.folder() + "\\" + chineseGbk + "\\lesson.swf");
    ASSERT_TRUE(startsPlaying(*w.control));
    EXPECT_EQ(w.control->totalFrames(), 150);
}

// The widget that takes the view's input (Chromium draws into a child of the view).
QWidget* inputWidgetOf(QWidget* window) {
    auto* view = window->findChild<QWebEngineView*>();
    if (!view) return nullptr;
    return view->focusProxy() ? view->focusProxy() : view;
}

void doubleClickAt(QWidget* target, QPoint at) {
    const QPointF local(at), global(target->mapToGlobal(at));
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

TEST(EngineMovie, DoubleClickReachesTheHandlerOnTheGuiThread) {
    LessonFolder folder;
    MovieWindow w;
    int calls = 0;
    bool onGuiThread = false;
    w.control->onDoubleClicked([&] {
        ++calls;
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    w.control->setMovie(folder.write("click.swf", lesson(300, 24)));
    ASSERT_TRUE(startsPlaying(*w.control));
    QWidget* input = inputWidgetOf(w.window.get());
    ASSERT_NE(input, nullptr);
    doubleClickAt(input, {200, 150});
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }, 5000));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onGuiThread);
    // A single click is no double-click.
    pumpEvents(600);
    const QPointF p(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, p, p, input->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, p, input->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &press);
    QCoreApplication::sendEvent(input, &release);
    pumpEvents(500);
    EXPECT_EQ(calls, 1);
}

TEST(EngineMovie, WebLessonFromAServerWithoutCorsPlays) {
    testing::TinyHttpServer server;
    const auto bytes = swf::makeFixtureMovie(lesson(180, 30));
    server.set("/course/web.swf", {200, std::string(bytes.begin(), bytes.end()),
                                   "Content-Type: application/x-shockwave-flash\r\n"});
    MovieWindow w;
    w.control->setMovie(server.url("/course/web.swf"));
    ASSERT_TRUE(startsPlaying(*w.control));
    EXPECT_EQ(w.control->totalFrames(), 180);
    EXPECT_EQ(w.control->movie(), server.url("/course/web.swf"));
}

TEST(EngineMovie, AWebLessonArrivingAfterANewerLessonIsDropped) {
    LessonFolder folder;
    const auto local = folder.write("local.swf", lesson(400, 30));
    MovieWindow w;
    {
        testing::TinyHttpServer server;
        server.set("/slow.swf", {200, "", "", true});  // never answers while the server runs
        w.control->setMovie(server.url("/slow.swf"));
        pumpEvents(200);
        w.control->setMovie(local);
        ASSERT_TRUE(startsPlaying(*w.control));
    }  // the server goes away: the old fetch now fails
    pumpEvents(1000);
    EXPECT_TRUE(w.control->isPlaying());
    EXPECT_EQ(w.control->totalFrames(), 400);
}

TEST(EngineMovie, ActionScript3LessonsPlayWithAnEstimatedFrame) {
    LessonFolder folder;
    auto options = lesson(60, 30);
    options.actionScript3 = true;
    MovieWindow w;
    w.control->setMovie(folder.write("as3.swf", options));
    ASSERT_TRUE(startsPlaying(*w.control));
    EXPECT_EQ(w.control->totalFrames(), 60);
    w.control->stop();
    const int frozen = w.control->currentFrame();
    pumpEvents(300);
    const QImage halted = pictureOf(w.window.get());
    pumpEvents(300);
    EXPECT_EQ(pictureOf(w.window.get()), halted);  // the engine itself has halted
    EXPECT_EQ(w.control->currentFrame(), frozen);
    EXPECT_FALSE(w.control->isPlaying());
    w.control->setLoop(false);
    w.control->play();
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() == 60 && !w.control->isPlaying(); }, 5000));
}

TEST(EngineMovie, AnEnginePageCrashLeavesAWorkingControl) {
    LessonFolder folder;
    const auto path = folder.write("before.swf", lesson(500, 30));
    MovieWindow w;
    w.control->setMovie(path);
    ASSERT_TRUE(startsPlaying(*w.control));
    auto* view = w.window->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    const ShownPage before(w.window.get());
    HeldStandardError messages;
    // (The page goes nowhere but to itself, so "chrome://crash" cannot crash it.)
    ASSERT_GT(view->page()->renderProcessPid(), 0);
    ::kill(static_cast<pid_t>(view->page()->renderProcessPid()), SIGKILL);
    // The readings drop at once; the fresh engine page follows when the crash is noticed.
    ASSERT_TRUE(waitUntil([&] { return w.control->totalFrames() == 0 && before.replaced(); }, 10000));
    EXPECT_FALSE(w.control->isPlaying());
    pumpEvents(1000);
    messages.release();
    // Once: the page made ahead ended in the same process and is not what replaces it.
    const std::string told = messages.text();
    int renewals = 0;
    for (auto at = told.find("starts again empty"); at != std::string::npos; at = told.find("starts again empty", at + 1))
        ++renewals;
    EXPECT_EQ(renewals, 1) << told;
    w.control->setMovie(path);
    ASSERT_TRUE(startsPlaying(*w.control));
    EXPECT_EQ(w.control->totalFrames(), 500);
}

TEST(EngineMovie, ALessonLoadsTheFilesOfItsOwnFolderAndNothingBeside) {
    QTemporaryDir dir;
    const auto package = testing::writeLessonPackage(dir.path().toStdString());
    MovieWindow w;
    w.control->setMovie(package.mainMovie);
    testing::PackageSquares squares;
    const bool whole = waitUntil(
        [&] {
            squares = testing::packageSquaresIn(pictureOf(w.window.get()));
            return squares.all();
        },
        kLoadTimeoutMs);
    EXPECT_TRUE(whole) << "variables " << squares.loaded[0] << ", xml " << squares.loaded[1] << ", sound "
                       << squares.loaded[2] << ", part " << squares.loaded[3];
    pumpEvents(500);  // time for the forbidden file, had it been served
    EXPECT_FALSE(testing::packageSquaresIn(pictureOf(w.window.get())).outsideRead);
}

// The test server answers one connection at a time and holds the silent one open until
// the client lets go: a lesson from it after a silent one arrives only if the silent
// fetch ended.
TEST(EngineMovie, ANewerLessonEndsTheWebFetchItSupersedes) {
    testing::TinyHttpServer server;
    server.set("/slow.swf", {200, "", "", true});
    const auto bytes = swf::makeFixtureMovie(lesson(300, 30));
    server.set("/fast.swf", {200, std::string(bytes.begin(), bytes.end())});
    {
        MovieWindow w;
        w.control->setMovie(server.url("/slow.swf"));
        ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }, 5000));
        w.control->setMovie(server.url("/fast.swf"));
        ASSERT_TRUE(startsPlaying(*w.control));
        EXPECT_EQ(w.control->totalFrames(), 300);

        w.control->setMovie(server.url("/slow.swf"));
        ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 3; }, 5000));
    }  // the control goes with that fetch under way
    // It ended the fetch before it went: the server is free for the next client.
    EXPECT_EQ(httpGet(server.url("/fast.swf"), std::chrono::seconds(5)).size(), bytes.size());
}

// After such a lesson the engine's core stays locked: a lesson loaded into the same
// running host would never play.
TEST(EngineMovie, ALessonThatBreaksTheEngineGetsAFreshPageAndTheNextLessonPlays) {
    LessonFolder folder;
    const auto look = lesson(300, 24);
    const auto next = folder.write("next.swf", look);
    const auto breaking = folder.writeBytes("breaks.swf", swf::makeStackOverflowMovie(look));
    MovieWindow w;
    w.control->setMovie(next);
    ASSERT_TRUE(startsPlaying(*w.control));
    const ShownPage nextPage(w.window.get());
    w.control->setMovie(breaking);
    ASSERT_TRUE(waitUntil([&] { return nextPage.replaced(); }, kLoadTimeoutMs)) << "the lesson's own page";
    const ShownPage breakingPage(w.window.get());
    ASSERT_TRUE(waitUntil([&] { return breakingPage.replaced(); }, kLoadTimeoutMs)) << "the page is made anew";
    EXPECT_EQ(w.control->totalFrames(), 0);
    EXPECT_FALSE(w.control->isPlaying());
    w.control->setMovie(next);
    ASSERT_TRUE(startsPlaying(*w.control));
    EXPECT_EQ(w.control->totalFrames(), 300);
}

// 下一个 pressed quickly: lessons that come and go before their page is ready leave no
// trace, and the last one plays, at its own frame count.
TEST(EngineMovie, QuickChangesPlayTheLastLesson) {
    LessonFolder folder;
    MovieWindow w;
    w.control->setMovie(folder.write("first.swf", lesson(100, 24)));
    ASSERT_TRUE(startsPlaying(*w.control));
    for (int frames : {120, 140, 160, 180}) {
        w.control->setMovie(folder.write("quick" + std::to_string(frames) + ".swf", lesson(frames, 30)));
        pumpEvents(30);
    }
    ASSERT_TRUE(startsPlaying(*w.control));
    EXPECT_EQ(w.control->totalFrames(), 180);
    pumpEvents(500);
    EXPECT_EQ(w.control->totalFrames(), 180);
    EXPECT_TRUE(w.control->isPlaying());
}

// The lines a lesson traced before it broke the engine reach the trace log
// (VELNOR_TRACE) before its page is made anew: they are what its maker needs then.
TEST(EngineMovie, TheLinesTracedBeforeABreakdownReachTheTraceLog) {
    LessonFolder folder;
    const std::vector<std::string> lastWords = {"last words 1", "last words 2", "last words 3"};
    const auto breaking = folder.writeBytes("breaks.swf", swf::makeStackOverflowMovie(lesson(300, 24), lastWords));
    setenv("VELNOR_TRACE", "", 1);
    MovieWindow w;
    unsetenv("VELNOR_TRACE");
    HeldStandardError log;
    w.control->setMovie(breaking);
    ASSERT_TRUE(waitUntil([&] { return log.text().find("starts again empty") != std::string::npos; }, kLoadTimeoutMs));
    pumpEvents(1500);  // anything later would be too late for the maker
    log.release();
    for (const auto& line : lastWords) EXPECT_NE(log.text().find("trace: " + line + "\n"), std::string::npos) << line;
}

// The lines on standard error of this test program run with one test that plays a
// lesson, with the environment as given plus `extra`.
std::string standardErrorOfALesson(const QStringList& extra) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("VELNOR_ENGINE_DEBUG");
    env.remove("QT_LOGGING_RULES");
    for (const QString& pair : extra) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=EngineMovie.PathsAreGbkTextsWithBackslashes"});
    if (!child.waitForFinished(60000)) return "did not end";
    return child.readAllStandardError().toStdString();
}

bool showsEngineDiagnostics(const std::string& err) {
    // Chromium's log lines ("[pid:tid:date/time:ERROR:file(line)] ..."), the context dump,
    // the sandbox notice.
    static const QRegularExpression chromiumLog(QStringLiteral("^\\[\\d+:\\d+:\\d+/\\d+\\.\\d+:[A-Z]+:"),
                                                QRegularExpression::MultilineOption);
    const QString text = QString::fromStdString(err);
    return chromiumLog.match(text).hasMatch() || text.contains("qt.webenginecontext") || text.contains("GL Type") ||
           text.contains("Sandboxing disabled");
}

TEST(EngineMovie, ANormalStartShowsNoEngineDiagnostics) {
    if (std::getenv("DISPLAY") == nullptr && qgetenv("QT_QPA_PLATFORM") != "offscreen") GTEST_SKIP() << "no display";
    const std::string normal = standardErrorOfALesson({});
    EXPECT_FALSE(showsEngineDiagnostics(normal)) << normal;
    // They are there to be seen when asked for (so the check above can see them).
    const std::string debugging = standardErrorOfALesson({"VELNOR_ENGINE_DEBUG=1"});
    EXPECT_TRUE(showsEngineDiagnostics(debugging)) << debugging;
}

}  // namespace
}  // namespace velnor
