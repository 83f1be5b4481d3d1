// Opening and closing the player windows: layout from the screen size, the hand-over from
// MainWindow, titles, the idle movie and the no-lessons prompt.
#include <gtest/gtest.h>

#include "forms/player_unit_names.h"
#include "forms/window_descriptions.h"
#include "platform/files/program_folder.h"
#include "tests/support/lesson_files.h"
#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

using namespace forms::player_units;
const std::string kPlayer = forms::kPlayerWindow;
const std::string kSample = forms::kSampleCourseWindow;
const std::string kMain = forms::kMainWindow;
const std::string kNoLessons = forms::kNoLessonsWindow;

// Reads the window or unit geometry the same way as the full-screen tests.
Rect rectOf(TestProgram& p, const std::string& window, const std::string& unit) {
    return {p.user.readInt(window, unit, Role::Left), p.user.readInt(window, unit, Role::Top),
            p.user.readInt(window, unit, Role::Width), p.user.readInt(window, unit, Role::Height)};
}

// The player opens through MainWindow's 识字 button and the sample window by loading it directly;
// the caller must start the program first.
void openWindow(TestProgram& p, const std::string& window) {
    if (window == kPlayer) {
        ASSERT_TRUE(p.user.click(kMain, "识字"));
    } else {
        ASSERT_TRUE(p.rt.loadWindow(window));
        p.user.settle();
    }
}

struct LayoutCase {
    Size screen;
    std::string window;
    // window_ holds the window's own rectangle; the underscore keeps it apart from the window-name
    // field.
    Rect window_, movie, bar, list, progress;
};

// The bar and the progress bar keep their stored heights (48, 10); the player's list keeps
// its stored width 200, the twin's becomes 155.
const LayoutCase kLayouts[] = {
    {{1366, 768}, kPlayer, {0, 0, 1366, 728}, {0, 0, 1160, 655}, {0, 656, 1160, 48}, {1160, 0, 200, 708}, {0, 655, 1160, 10}},
    {{1366, 768}, kSample, {0, 0, 1366, 728}, {0, 0, 1211, 655}, {0, 656, 1211, 48}, {1211, 0, 155, 708}, {0, 655, 1211, 10}},
    {{1920, 1080}, kPlayer, {0, 0, 1920, 1040}, {0, 0, 1714, 967}, {0, 968, 1714, 48}, {1714, 0, 200, 1020}, {0, 967, 1714, 10}},
    {{1920, 1080}, kSample, {0, 0, 1920, 1040}, {0, 0, 1765, 967}, {0, 968, 1765, 48}, {1765, 0, 155, 1020}, {0, 967, 1765, 10}},
    {{1024, 768}, kPlayer, {0, 0, 1024, 728}, {0, 0, 818, 655}, {0, 656, 818, 48}, {818, 0, 200, 708}, {0, 655, 818, 10}},
    {{1024, 768}, kSample, {0, 0, 1024, 728}, {0, 0, 869, 655}, {0, 656, 869, 48}, {869, 0, 155, 708}, {0, 655, 869, 10}},
};

// In every row the window is 40 pixels shorter than the screen. The movie is 206 pixels narrower
// than the screen for the player and 155 narrower for the sample window; it is 73 pixels shorter
// than the window, and the list is 20 pixels shorter. For example, a 1920 x 1080 screen gives a
// 1040 window, a 1714 player movie, a 967 movie height and a 1020 list height.
TEST(PlayerWindows, WindowedLayoutFollowsTheScreenAndTheFirstFullScreenPressEnters) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.window + " on " + std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        TestProgram p;
        // The screen size is set before start, so the windowed layout is made for it.
        p.backend.setScreenSize(c.screen);
        p.start();
        openWindow(p, c.window);
        EXPECT_EQ(rectOf(p, c.window, ""), c.window_);
        EXPECT_EQ(rectOf(p, c.window, kMovie), c.movie);
        EXPECT_EQ(rectOf(p, c.window, kControlBar), c.bar);
        EXPECT_EQ(rectOf(p, c.window, kLessonList), c.list);
        EXPECT_EQ(rectOf(p, c.window, kProgressBar), c.progress);
        EXPECT_EQ(p.user.readInt(c.window, "", Role::BorderStyle), 2);

        // The first press enters full screen because the window has the windowed size for this
        // screen.
        ASSERT_TRUE(p.user.click(c.window, kFullScreen));
        EXPECT_EQ(rectOf(p, c.window, ""), (Rect{0, 0, c.screen.width, c.screen.height}));
    }
}

TEST(PlayerWindows, OpenStateIsPauseShownLoopOneShownNothingSelected) {
    for (const std::string& window : {kPlayer, kSample}) {
        SCOPED_TRACE(window);
        TestProgram p;
        p.start();
        openWindow(p, window);
        EXPECT_TRUE(p.user.readBool(window, kPause, Role::Visible));
        // At opening both pause and play report visible, no loop radio is checked, and the loop
        // caption shows its prompt text.
        EXPECT_TRUE(p.user.readBool(window, kPlay, Role::Visible));
        EXPECT_FALSE(p.user.readBool(window, kLoopAllRadio, Role::Checked));
        EXPECT_FALSE(p.user.readBool(window, kLoopOneRadio, Role::Checked));
        EXPECT_EQ(p.user.readText(window, kLoopCaption, Role::Caption), "选择循环类型");
        EXPECT_FALSE(p.user.readBool(window, kShowList, Role::Visible));
        EXPECT_EQ(p.user.readInt(window, kLessonList, Role::CurrentSelection), -1);
        EXPECT_EQ(p.user.readInt(window, kProgressBar, Role::Position), 0);
        EXPECT_EQ(p.user.readInt(window, kProgressTimer, Role::Interval), 10);
    }
}

TEST(PlayerWindows, TakeOverFromMainWindowWithTitleAndIdleMovie) {
    const std::pair<std::string, Text> cases[] = {
        {kPlayer, "青禾星语学习互动乐园4.0.11 正式版"},
        {kSample, "欢迎宝贝们进入@青禾星语学习乐园@网络体验课程60课时！"},
    };
    for (const auto& [window, title] : cases) {
        SCOPED_TRACE(window);
        TestProgram p;
        p.start();
        // The idle movie is written after start but before the window opens, so it is there when
        // the window loads its movie.
        writeIdleMovie(lessonOf(10));
        ASSERT_EQ(p.backend.musicPlaying(), 1) << "MainWindow plays its music before";
        openWindow(p, window);
        EXPECT_EQ(p.user.readText(window, "", Role::Caption), title);
        EXPECT_FALSE(p.user.readBool(kMain, "", Role::Visible));
        EXPECT_EQ(p.backend.musicPlaying(), 0);
        MovieControl* movie = p.rt.movie({window, kMovie});
        ASSERT_NE(movie, nullptr);
        // Both windows load the same idle movie from a fixed path under the program folder.
        EXPECT_EQ(movie->movie(), programFolder() + "\\fne\\flash2778.swf");
        EXPECT_TRUE(movie->isPlaying());

        // Closing the window brings MainWindow back without restarting its music.
        p.user.close(window);
        EXPECT_FALSE(p.user.isOpen(window));
        EXPECT_TRUE(p.user.readBool(kMain, "", Role::Visible));
        EXPECT_EQ(p.backend.musicPlaying(), 0) << "the music stays off for the rest of the run";
    }
}

TEST(PlayerWindows, TheTitleIsWhateverTheProductLineHolds) {
    TestProgram p;
    p.start();
    // The window title is copied from the caption of MainWindow's 标签1 unit when the player opens,
    // so a changed caption shows up.
    p.rt.writeProperty({kMain, "标签1"}, Role::Caption, Text("另一个版本"));
    p.user.click(kMain, "识字");
    EXPECT_EQ(p.user.readText(kPlayer, "", Role::Caption), "另一个版本");
}

// A subject folder in each of the states that leave the list empty, and one with a lesson.
struct FolderCase {
    const char* name;
    void (*prepare)();
    // Whether the no-lessons window must open for this folder state.
    bool offersSamples;
};

const FolderCase kFolders[] = {
    {"missing folder", [] {}, true},
    {"empty folder", [] { makeFolder("\\velnor\\sz\\"); }, true},
    {"folder that is a file", [] { writeFileBytes("\\velnor\\sz", "not a folder"); }, true},
    {"only other files", [] { writeFileBytes("\\velnor\\sz\\readme.txt", "x"); makeFolder("\\velnor\\sz\\sub.swf"); }, true},
    {"one lesson", [] { writeLesson("\\velnor\\sz\\a.swf", lessonOf(10)); }, false},
};

TEST(PlayerWindows, NoLessonsWindowOpensOnceAtFirstActivationOnlyForAnEmptyList) {
    for (const FolderCase& c : kFolders) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        p.start();
        // prepare runs after start but before the click, because the scan runs at the click.
        c.prepare();
        ASSERT_TRUE(p.user.click(kMain, "识字"));
        EXPECT_EQ(p.user.isOpen(kNoLessons), c.offersSamples);
        EXPECT_TRUE(p.user.isOpen(kPlayer));
        // No folder state raises a message box.
        EXPECT_TRUE(p.backend.messages().empty());

        // Closed by hand, it does not come back on later activations of the same player.
        if (c.offersSamples) p.user.close(kNoLessons);
        // Activating the same player again does not reopen the prompt.
        p.user.activate(kPlayer);
        EXPECT_FALSE(p.user.isOpen(kNoLessons));
    }
}

TEST(PlayerWindows, ClosingThePlayerClosesThePromptAndShowsMainWindow) {
    TestProgram p;
    p.start();
    p.user.click(kMain, "识字");
    // Nothing was written to the subject folder, so the prompt opens.
    ASSERT_TRUE(p.user.isOpen(kNoLessons));
    // Closing the player closes the prompt along with it.
    p.user.close(kPlayer);
    EXPECT_FALSE(p.user.isOpen(kPlayer));
    EXPECT_FALSE(p.user.isOpen(kNoLessons));
    EXPECT_TRUE(p.user.readBool(kMain, "", Role::Visible));

    // The prompt closed by hand first: the same empty subject offers it again next time.
    p.user.click(kMain, "识字");
    ASSERT_TRUE(p.user.isOpen(kNoLessons));
    p.user.close(kNoLessons);
    p.user.close(kPlayer);
    EXPECT_TRUE(p.user.readBool(kMain, "", Role::Visible));
    p.user.click(kMain, "识字");
    // The once-only rule applies to a single opening of the player; a new opening offers the
    // prompt again.
    EXPECT_TRUE(p.user.isOpen(kNoLessons));
    // The subject's lesson folder stays the same across openings.
    EXPECT_EQ(p.program.state.lessonFolder, "\\velnor\\sz\\");
}

TEST(PlayerWindows, TheSampleWindowOffersNoPromptAndHasNoStudyTimer) {
    TestProgram p;
    p.start();
    openWindow(p, kSample);
    EXPECT_FALSE(p.user.isOpen(kNoLessons));
    EXPECT_EQ(p.rt.description(kSample)->findUnit(kStudyTimer), nullptr);
    // The sample window's description has one unit fewer than the player's.
    EXPECT_EQ(p.rt.description(kSample)->units.size(), 15u);
    EXPECT_EQ(p.rt.description(kPlayer)->units.size(), 16u);
}

}  // namespace
}  // namespace velnor::testing
