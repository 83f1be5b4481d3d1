// The whole program on the desktop backend with the real SWF engine in its player window:
// a child opens 识字, double-clicks a lesson and uses the control bar. What is checked
// is what the child would see: the control's frame, the progress bar, the pictures.
// Waits are on conditions with generous deadlines; no assertion depends on a tight timing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest/QTest>

#include "platform/files/program_folder.h"
#include "platform/movie/ruffle/engine_movie.h"
#include "tests/desktop/desktop_program.h"
#include "tests/desktop_engine/recording_movie.h"
#include "tests/support/lesson_files.h"
#include "platform/files/native_path.h"
#include "tests/platform/movie_engine/lesson_package.h"
#include "tools/swfgen/stack_overflow_movie.h"

namespace velnor::testing {
namespace {

constexpr int kStartMs = 20000;  // first lesson in a fresh engine, on a busy machine
const char* const kPw = forms::kPlayerWindow;

std::uint16_t fps(int rate) { return static_cast<std::uint16_t>(rate * 256); }

// Runs the event loop until `done` holds or `ms` pass; true when it held.
bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

// The bar as the player computes it from a frame: the truncated percentage, at most 99.
int barFor(int frame, int total) {
    if (total <= 0) return 0;
    return std::min(99, static_cast<int>(static_cast<double>(frame) / total * 100.0));
}

// A picture kept for a person to look at when VELNOR_SCREENSHOT_DIR is set.
void keepShot(const QImage& picture, const char* name) {
    if (const char* dir = std::getenv("VELNOR_SCREENSHOT_DIR"))
        picture.save(QString::fromLocal8Bit(dir) + "/engine-" + name + ".png");
}

// The program with the engine in its movie areas, the subject 识字 holding the lessons the
// test writes, and its player window open.
class EnginePlayer : public DesktopProgram {
protected:
    EnginePlayer() {
        rig.backend.setMovieMaker([this](QWidget* parent) {
            EngineMovieFiles files{QString::fromUtf8(VELNOR_TEST_RUFFLE_DIR), QString::fromUtf8(VELNOR_TEST_HOST_MOVIE)};
            auto movie = std::make_unique<RecordingMovie>(createEngineMovie(parent, files), [this] { return bar(); });
            recorder = movie.get();
            return movie;
        });
    }

    // Writes the lessons under \velnor\sz\ and the idle movie, then opens the subject;
    // `alsoListed`: lessons the test wrote there itself.
    void openSubject(const std::vector<std::pair<const char*, swf::FixtureOptions>>& lessons, int alsoListed = 0) {
        writeIdleMovie(lessonOf(48, fps(24)));
        for (const auto& [name, options] : lessons) writeLesson(gbk("\\velnor\\sz\\") + gbk(name) + ".swf", options);
        ::setenv("VELNOR_UPDATE_PAGE", "", 1);  // no update page: start-up reads nothing from the network
        startProgram(program);
        waitUntilShown(rig.backend.windowWidget(forms::kMainWindow));
        QTest::mouseClick(unit("识字"), Qt::LeftButton);
        settle();
        player = rig.backend.windowWidget(kPw);
        ASSERT_NE(player, nullptr);
        waitUntilShown(player);
        list = qobject_cast<QListWidget*>(unit("播放列表框", kPw));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), static_cast<int>(lessons.size()) + alsoListed);
        view = unit("Flash播放器1", kPw)->findChild<QWebEngineView*>();
        ASSERT_NE(view, nullptr) << "the movie area holds the engine's view";
        ASSERT_NE(recorder, nullptr);
        // The bar's widget tells every value it is given, from inside the progress tick that
        // wrote it, so the frame read there is the one the tick divided.
        auto* barWidget = qobject_cast<QProgressBar*>(unit("进度条1", kPw));
        ASSERT_NE(barWidget, nullptr);
        QObject::connect(barWidget, &QProgressBar::valueChanged, barWidget, [this](int v) {
            barValues.push_back(v);
            if (v != barFor(recorder->currentFrame(), recorder->totalFrames())) ++barMismatches;
        });
    }

    void TearDown() override { EXPECT_EQ(barMismatches, 0) << "bar = truncate(frame / total * 100) on every tick"; }

    int rowOf(const char* name) {
        const auto found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        return found.isEmpty() ? -1 : list->row(found.front());
    }
    // As a child does it: a click on the item, then a double-click.
    void doubleClickRow(int row) {
        ASSERT_GE(row, 0);
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    void click(const char* unitName) {
        QWidget* w = unit(unitName, kPw);
        ASSERT_NE(w, nullptr) << unitName;
        ASSERT_TRUE(w->isVisible()) << unitName << " is not in view";
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }

    MovieControl& movie() { return *recorder; }
    int bar() { return rig.rt.readInt({kPw, gbk("进度条1")}, Role::Position); }
    int selection() { return rig.rt.readInt({kPw, gbk("播放列表框")}, Role::CurrentSelection); }
    bool checked(const char* radio) { return rig.rt.readBool({kPw, gbk(radio)}, Role::Checked); }
    Text pathOf(int row) {
        return programFolder() + gbk("\\velnor\\sz\\") + rig.rt.listItemText({kPw, gbk("播放列表框")}, row) + ".swf";
    }
    bool startsPlaying(int frames) {
        return waitUntil([&] { return movie().totalFrames() == frames && movie().isPlaying() && movie().currentFrame() >= 2; },
                         kStartMs);
    }
    QImage moviePicture() { return view->grab().toImage(); }
    // The lesson package (lesson_package.h) has shown every file of its own folder, and
    // nothing beside it.
    void expectWholePackageShown(const char* shotName) {
        PackageSquares squares;
        const bool whole = waitUntil(
            [&] {
                squares = packageSquaresIn(moviePicture());
                return squares.all();
            },
            kStartMs);
        keepShot(player->grab().toImage(), shotName);
        EXPECT_TRUE(whole) << "variables " << squares.loaded[0] << ", xml " << squares.loaded[1] << ", sound "
                           << squares.loaded[2] << ", part " << squares.loaded[3];
        QTest::qWait(500);
        EXPECT_FALSE(packageSquaresIn(moviePicture()).outsideRead) << "nothing beside the lesson folder";
    }

    RecordingMovie* recorder = nullptr;
    QWidget* player = nullptr;
    QListWidget* list = nullptr;
    QWebEngineView* view = nullptr;
    std::vector<int> barValues;
    int barMismatches = 0;  // bar values that were not the truncated percentage of the frame
};

TEST_F(EnginePlayer, ALessonPlaysAtItsRateWithTheBarFollowingAndPauseFreezesIt) {
    openSubject({{"小兔子", lessonOf(100, fps(24))}});
    doubleClickRow(rowOf("小兔子"));
    EXPECT_EQ(player->windowTitle(), QStringLiteral("宝贝正在学习《小兔子》"));
    EXPECT_EQ(movie().movie(), pathOf(0));
    ASSERT_TRUE(startsPlaying(100));

    // Two seconds of play: the frame rate, loosely measured, and the bar on every tick that
    // moved it.
    barValues.clear();
    const int firstFrame = movie().currentFrame();
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(2000);
    const double rate = (movie().currentFrame() - firstFrame) * 1000.0 / static_cast<double>(clock.elapsed());
    std::printf("[ measured ] 24 fps lesson in the player: %.2f frames per second\n", rate);
    EXPECT_NEAR(rate, 24.0, 2.4);
    EXPECT_GT(barValues.size(), 10u) << "the bar moved with the frames";
    EXPECT_TRUE(std::is_sorted(barValues.begin(), barValues.end())) << ::testing::PrintToString(barValues);
    EXPECT_EQ(barMismatches, 0) << "bar = truncate(frame / total * 100) on every tick";
    keepShot(player->grab().toImage(), "playing");

    // 停止: the frame, the bar and the picture hold; 播放 is in view.
    click("停止");
    EXPECT_FALSE(movie().isPlaying());
    EXPECT_TRUE(unit("播放", kPw)->isVisible());
    EXPECT_FALSE(unit("停止", kPw)->isVisible());
    QTest::qWait(200);  // reports already on their way settle
    const int frozen = movie().currentFrame(), frozenBar = bar();
    const QImage halted = moviePicture();
    QTest::qWait(800);
    EXPECT_EQ(movie().currentFrame(), frozen);
    EXPECT_EQ(bar(), frozenBar);
    EXPECT_FALSE(movie().isPlaying());
    EXPECT_EQ(moviePicture(), halted);
    EXPECT_NEAR(shownFixtureFrame(halted, 100), frozen, 1.0) << "the frame read is the frame shown";
    keepShot(player->grab().toImage(), "paused");

    // 播放: it goes on from there, and so does the bar.
    click("播放");
    EXPECT_TRUE(unit("停止", kPw)->isVisible());
    ASSERT_TRUE(waitUntil([&] { return movie().isPlaying() && movie().currentFrame() > frozen + 5; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return bar() > frozenBar + 4; }, 5000));

    // With no loop mode chosen the lesson comes round to its start again in its place.
    ASSERT_TRUE(waitUntil([&] { return movie().currentFrame() >= 95; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return movie().currentFrame() <= 5; }, 5000));
    EXPECT_TRUE(movie().isPlaying());
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(recorder->starts.size(), 2u) << "the idle movie and the lesson, nothing more";
}

TEST_F(EnginePlayer, ALessonThatHaltsItselfOnFrame60HoldsTheBarAt60) {
    auto halts = lessonOf(100, fps(30));
    halts.stopFrame = 60;
    openSubject({{"halts", halts}});
    doubleClickRow(0);
    ASSERT_TRUE(waitUntil([&] { return movie().currentFrame() == 60 && !movie().isPlaying(); }, kStartMs));
    QTest::qWait(600);
    EXPECT_EQ(movie().currentFrame(), 60);
    EXPECT_FALSE(movie().isPlaying());
    EXPECT_EQ(movie().totalFrames(), 100);
    // The bar froze at the last frame a tick saw playing: frame 60 reads halted from the start,
    // so the bar never shows it; a busy machine may have ticked last a few frames earlier.
    const int frozenBar = bar();
    EXPECT_LE(frozenBar, 59);
    EXPECT_GE(frozenBar, 50);
    QTest::qWait(300);
    EXPECT_EQ(bar(), frozenBar) << "the bar stays where it froze";
    EXPECT_TRUE(unit("停止", kPw)->isVisible()) << "the lesson's own halt leaves the buttons alone";
    const QImage picture = moviePicture();
    EXPECT_NEAR(shownFixtureFrame(picture, 100), 60, 1.0);
    keepShot(player->grab().toImage(), "halted-at-60");
}

TEST_F(EnginePlayer, LoopAllStartsTheNextLessonWhenTheBarReads99) {
    openSubject({{"one", lessonOf(100, fps(50))}, {"two", lessonOf(100, fps(50))}});
    doubleClickRow(0);
    ASSERT_TRUE(startsPlaying(100));
    // The radio on top selects loop-one; the one in view then selects loop-all.
    click("单选框2");
    click("单选框1");
    EXPECT_TRUE(checked("单选框1"));
    EXPECT_FALSE(checked("单选框2"));
    ASSERT_EQ(recorder->starts.size(), 2u);

    ASSERT_TRUE(waitUntil([&] { return recorder->starts.size() >= 3; }, 10000));
    const LessonStart advance = recorder->starts[2];
    EXPECT_EQ(advance.movie, pathOf(1));
    EXPECT_EQ(advance.previousTotal, 100);
    EXPECT_GE(advance.previousFrame, 99) << "the first lesson had reached its end";
    EXPECT_EQ(advance.bar, 99);
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(player->windowTitle(), QStringLiteral("宝贝正在学习《") + list->item(1)->text() + QStringLiteral("》"));
    ASSERT_TRUE(startsPlaying(100));
    ASSERT_TRUE(waitUntil([&] { return bar() < 50; }, 5000)) << "the bar follows the new lesson from its start";
    keepShot(player->grab().toImage(), "loop-all-next");

    // Past the last item the list gives no lesson: nothing plays and the window goes on.
    ASSERT_TRUE(waitUntil([&] { return recorder->starts.size() >= 4; }, 10000));
    EXPECT_EQ(recorder->starts[3].movie, programFolder() + gbk("\\velnor\\sz\\.swf"));
    QTest::qWait(500);
    EXPECT_EQ(movie().totalFrames(), 0);
    EXPECT_FALSE(movie().isPlaying());
    EXPECT_TRUE(boxes.shown().empty());
    doubleClickRow(0);
    ASSERT_TRUE(startsPlaying(100)) << "the next lesson plays";
}

TEST_F(EnginePlayer, LoopAllDoesNotAdvancePastAShortLessonThatHaltsItselfOnItsLastFrame) {
    auto halts = lessonOf(50, fps(50));
    halts.stopFrame = 50;
    openSubject({{"one", halts}, {"two", lessonOf(50, fps(50))}});
    doubleClickRow(0);
    ASSERT_TRUE(startsPlaying(50));
    click("单选框2");
    click("单选框1");
    ASSERT_TRUE(checked("单选框1"));
    ASSERT_TRUE(waitUntil([&] { return movie().currentFrame() == 50 && !movie().isPlaying(); }, 5000));
    QTest::qWait(800);
    EXPECT_EQ(recorder->starts.size(), 2u) << "the idle movie and the lesson: no advance";
    EXPECT_EQ(selection(), 0);
    // Frozen at a frame a tick saw playing (frame 49 gives 98; a busy machine ticks less often
    // and may miss many of the last 20 ms frames), never at 99, which would have advanced.
    EXPECT_GE(bar(), 50);
    EXPECT_LE(bar(), 98);
    EXPECT_EQ(movie().currentFrame(), 50);
}

TEST_F(EnginePlayer, LoopOneRepeatsTheLessonInsteadOfAdvancing) {
    openSubject({{"one", lessonOf(50, fps(50))}, {"two", lessonOf(50, fps(50))}});
    doubleClickRow(0);
    ASSERT_TRUE(startsPlaying(50));
    // Loop-one, loop-all, then loop-one again: the last choice holds.
    click("单选框2");
    click("单选框1");
    click("单选框2");
    EXPECT_TRUE(checked("单选框2"));
    EXPECT_FALSE(checked("单选框1"));
    barValues.clear();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(waitUntil([&] { return movie().currentFrame() >= 45; }, 5000));
        ASSERT_TRUE(waitUntil([&] { return movie().currentFrame() <= 5; }, 5000));
    }
    EXPECT_TRUE(movie().isPlaying());
    EXPECT_TRUE(movie().loop());
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(movie().movie(), pathOf(0));
    EXPECT_EQ(recorder->starts.size(), 2u) << "no other lesson started";
    ASSERT_FALSE(barValues.empty());
    // Its last frame lasts 20 ms and a busy GUI thread may not tick on it: the bar got near the end.
    EXPECT_GE(*std::max_element(barValues.begin(), barValues.end()), 96) << "the lesson reached its end";
}

// The widget that takes the view's mouse input (Chromium draws into a child of the view).
void doubleClickMovie(QWebEngineView* view) {
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    const QPointF at(target->width() / 3.0, target->height() / 3.0);
    const QPointF global(target->mapToGlobal(at.toPoint()));
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

TEST_F(EnginePlayer, ADoubleClickOnTheMovieShowsItOverTheWholeScreen) {
    openSubject({{"big", lessonOf(300, fps(24))}});
    doubleClickRow(0);
    ASSERT_TRUE(startsPlaying(300));
    const QRect screen = player->screen()->geometry();
    const int w = screen.width(), h = screen.height();
    EXPECT_EQ(QRect(view->mapTo(player, QPoint(0, 0)), view->size()), QRect(0, 0, w - 206, h - 113));
    keepShot(player->grab().toImage(), "windowed");

    doubleClickMovie(view);
    ASSERT_TRUE(waitUntil([&] { return player->geometry() == screen; }, 5000)) << "full screen";
    settle();
    EXPECT_EQ(QRect(view->mapTo(player, QPoint(0, 0)), view->size()), QRect(0, 0, w, h));
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(list->isVisible());
    const int before = movie().currentFrame();
    ASSERT_TRUE(waitUntil([&] { return movie().currentFrame() > before + 5; }, 5000)) << "it goes on playing";

    // Halted from the control strip, the screen shows the frame the control reads, and the
    // strip and the progress bar lie above the movie.
    click("停止");
    QTest::qWait(300);
    const QImage full = player->grab().toImage();
    ASSERT_EQ(full.size(), QSize(w, h));
    // Below the progress bar, whose light track would pass for the lesson's.
    EXPECT_NEAR(shownFixtureFrame(full.copy(0, 12, w, h - 12), 300), movie().currentFrame(), 1.0);
    EXPECT_GT(shownFixtureFrame(full.copy(0, 12, w, h - 12), 300), 5) << "the lesson, not an empty area";
    const QRect strip(w - 168, 4, 168, 40);
    EXPECT_TRUE(unit("全屏", kPw)->isVisible());
    EXPECT_EQ(QRect(unit("播放", kPw)->mapTo(player, QPoint(0, 0)), unit("播放", kPw)->size()).intersected(strip).isEmpty(),
              false);
    EXPECT_EQ(unit("进度条1", kPw)->geometry(), QRect(0, 0, w, 10));
    keepShot(full, "full-screen");

    // 全屏 leaves it: the movie back in its windowed place, still on its frame.
    click("全屏");
    EXPECT_EQ(player->geometry(), QRect(0, 0, w, h - 40));
    EXPECT_EQ(QRect(view->mapTo(player, QPoint(0, 0)), view->size()), QRect(0, 0, w - 206, h - 113));
    click("播放");
    ASSERT_TRUE(waitUntil([&] { return movie().isPlaying(); }, 5000));
}

TEST_F(EnginePlayer, AfterALessonThatBreaksTheEngineTheNextLessonPlays) {
    openSubject({{"one", lessonOf(300, fps(24))}, {"two", lessonOf(300, fps(24))}});
    const swf::Bytes breaking = swf::makeStackOverflowMovie(lessonOf(300, fps(24)));
    writeFileBytes(gbk("\\velnor\\sz\\one.swf"), std::string(breaking.begin(), breaking.end()));
    ASSERT_TRUE(waitUntil([&] { return movie().totalFrames() == 48; }, kStartMs)) << "the idle movie plays";
    // The lesson gets a page of its own, which breaks down and is replaced in turn. (The
    // replacement may be a page made ahead that has loaded already: no load starts then.)
    const QPointer<QWebEnginePage> idlePage = view->page();
    doubleClickRow(rowOf("one"));
    ASSERT_TRUE(waitUntil([&] { return view->page() != idlePage.data(); }, kStartMs)) << "the lesson's own page";
    const QPointer<QWebEnginePage> lessonPage = view->page();
    ASSERT_TRUE(waitUntil([&] { return lessonPage.isNull() || view->page() != lessonPage.data(); }, kStartMs))
        << "the broken engine page is made anew";
    keepShot(player->grab().toImage(), "after-engine-breakdown");
    click("下一个");
    EXPECT_EQ(movie().movie(), pathOf(rowOf("two")));
    ASSERT_TRUE(startsPlaying(300)) << "the next lesson plays";
}

TEST_F(EnginePlayer, ALessonPackagePlaysWithTheFilesOfItsOwnFolder) {
    openSubject({{"main", lessonOf(10)}});
    // The package in place of the listed lesson: its main movie and the files it loads.
    writeLessonPackage(nativePath(programFolder() + gbk("\\velnor")), "sz");
    doubleClickRow(rowOf("main"));
    expectWholePackageShown("lesson-package");
}

// The program in a folder whose name is raw GBK bytes, as an archive unpacked from
// Windows leaves it, with lessons whose file names are raw GBK too.
class EnginePlayerInAGbkFolder : public EnginePlayer {
protected:
    EnginePlayerInAGbkFolder() {
        const std::string rawName = "\xB6\xF9\xCD\xAF";  // 儿童
        std::filesystem::create_directories(folder.path() / rawName);
        overrideProgramFolder(folder.path().string() + "/" + rawName);
    }
};

TEST_F(EnginePlayerInAGbkFolder, LessonsWithRawGbkNamesPlayAndLoadTheirOwnFiles) {
    const Text subject = gbk("\\velnor\\sz");
    // An ActionScript 1/2 lesson package, its main movie named 课程, and an ActionScript 3
    // lesson named 练习, which the engine loads on its own.
    const LessonPackage package = writeLessonPackage(nativePath(programFolder() + gbk("\\velnor")), "sz");
    const std::filesystem::path mainMovie(package.mainMovie);
    std::filesystem::rename(mainMovie, mainMovie.parent_path() / "\xBF\xCE\xB3\xCC.swf");
    auto as3 = lessonOf(200, fps(24));
    as3.actionScript3 = true;
    const swf::Bytes as3Bytes = swf::makeFixtureMovie(as3);
    writeRawNamedFile(subject, "\xC1\xB7\xCF\xB0.swf", std::string(as3Bytes.begin(), as3Bytes.end()));
    ASSERT_TRUE(std::filesystem::exists(nativePath(programFolder() + subject)));
    openSubject({}, 2);

    doubleClickRow(rowOf("课程"));
    expectWholePackageShown("gbk-named-package");
    EXPECT_EQ(movie().totalFrames(), 1) << "the engine has the lesson itself";

    doubleClickRow(rowOf("练习"));
    ASSERT_TRUE(startsPlaying(200)) << "the ActionScript 3 lesson arrived by its own name";
    keepShot(player->grab().toImage(), "gbk-named-as3");
}

}  // namespace
}  // namespace velnor::testing
