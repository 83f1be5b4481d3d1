// Full screen and the list toggle: the size of the window tells the layout.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/player_unit_names.h"
#include "forms/window_descriptions.h"
#include "tests/support/lesson_files.h"
#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

using namespace forms::player_units;
using namespace std::chrono_literals;
const std::string kPlayer = forms::kPlayerWindow;
const std::string kSample = forms::kSampleCourseWindow;

// Reads the four geometry roles one at a time through the user layer; an empty unit name reads the
// window itself, which is how the tests get the window's own rectangle.
Rect rectOf(TestProgram& p, const std::string& window, const std::string& unit) {
    return {p.user.readInt(window, unit, Role::Left), p.user.readInt(window, unit, Role::Top),
            p.user.readInt(window, unit, Role::Width), p.user.readInt(window, unit, Role::Height)};
}

// One 1000-frame lesson goes into the subject folder before start, so the player's list holds an
// item when it opens. The player opens through MainWindow's 识字 button as a user would, while the
// sample course window is loaded directly and settle lets its opening steps run. An ASSERT in this
// void helper returns only from the helper, so a failure here does not stop the test that called
// it.
void open(TestProgram& p, const std::string& window) {
    writeLesson("\\velnor\\sz\\a.swf", lessonOf(1000));
    p.start();
    if (window == kPlayer) {
        ASSERT_TRUE(p.user.click(forms::kMainWindow, "识字"));
    } else {
        ASSERT_TRUE(p.rt.loadWindow(window));
        p.user.settle();
    }
}

// One window with its windowed geometry on a 1366 x 768 screen; both windows must pass the same
// full-screen steps.
struct TwinCase {
    std::string window;
    int column;  // the left edge of the list column on 1366 x 768 once back
    int listWidth;
};

// For the player, 1160 + 200 leaves 6 pixels to the 1366 edge; for the sample window, 1211 + 155 =
// 1366 exactly.
const TwinCase kTwins[] = {{kPlayer, 1160, 200}, {kSample, 1211, 155}};

TEST(FullScreen, EnterAndLeaveOn1366x768) {
    for (const TwinCase& c : kTwins) {
        SCOPED_TRACE(c.window);
        TestProgram p;
        open(p, c.window);
        ASSERT_TRUE(p.user.click(c.window, kFullScreen));
        EXPECT_EQ(rectOf(p, c.window, ""), (Rect{0, 0, 1366, 768}));
        EXPECT_EQ(p.user.readInt(c.window, "", Role::BorderStyle), 0);
        EXPECT_TRUE(p.user.readBool(c.window, "", Role::AlwaysOnTop));
        EXPECT_EQ(rectOf(p, c.window, kMovie), (Rect{0, 0, 1366, 768}));
        // The control bar moves to the top-right corner: 1198 + 168 = 1366, and its top at -4 puts
        // it partly above the screen.
        EXPECT_EQ(rectOf(p, c.window, kControlBar), (Rect{1198, -4, 168, 48}));
        // The list button sits flush right below the bar: 1326 + 40 = 1366.
        EXPECT_EQ(rectOf(p, c.window, kShowList), (Rect{1326, 40, 40, 40}));
        EXPECT_TRUE(p.user.readBool(c.window, kShowList, Role::Visible));
        EXPECT_EQ(rectOf(p, c.window, kProgressBar), (Rect{0, 0, 1366, 10}));
        // In full screen the list is parked at the left edge with the full screen height, but it
        // stays hidden until the list button is pressed.
        EXPECT_EQ(rectOf(p, c.window, kLessonList), (Rect{0, 0, c.listWidth, 768}));
        EXPECT_FALSE(p.user.readBool(c.window, kLessonList, Role::Visible));
        // The list button lies above every other unit of the window, so it can be clicked.
        const Window* w = p.rt.window(c.window);
        // Takes the first index stored at stacking level -1 and looks it up in units by position,
        // so reordering units or stacking in the window description changes what this reads.
        EXPECT_EQ(w->units[static_cast<size_t>(w->stacking.at(-1).front())]->name(), kShowList);

        // The second press leaves full screen because the window now has the full-screen size.
        ASSERT_TRUE(p.user.click(c.window, kFullScreen));
        // Leaving restores the windowed layout for 1366 x 768: the window is 40 pixels shorter
        // than the screen, its border style goes back to 2 and it is no longer on top.
        EXPECT_EQ(rectOf(p, c.window, ""), (Rect{0, 0, 1366, 728}));
        EXPECT_EQ(p.user.readInt(c.window, "", Role::BorderStyle), 2);
        EXPECT_FALSE(p.user.readBool(c.window, "", Role::AlwaysOnTop));
        EXPECT_EQ(rectOf(p, c.window, kMovie), (Rect{0, 0, c.column, 655}));
        EXPECT_EQ(rectOf(p, c.window, kLessonList), (Rect{c.column, 0, c.listWidth, 708}));
        EXPECT_TRUE(p.user.readBool(c.window, kLessonList, Role::Visible));
        EXPECT_EQ(rectOf(p, c.window, kControlBar), (Rect{0, 656, c.column, 48}));
        // A freshly opened window has its progress bar at top 655; after a round trip through full
        // screen it sits at 656, the same top as the control bar.
        EXPECT_EQ(rectOf(p, c.window, kProgressBar), (Rect{0, 656, c.column, 10})) << "level with the bar now";
        EXPECT_FALSE(p.user.readBool(c.window, kShowList, Role::Visible));
        // Leaving only hides the list button and keeps its full-screen rectangle.
        EXPECT_EQ(rectOf(p, c.window, kShowList), (Rect{1326, 40, 40, 40})) << "hidden where it was";
    }
}

TEST(FullScreen, ListButtonShowsAndHidesTheListAndLeavingAlwaysShowsIt) {
    for (const TwinCase& c : kTwins) {
        SCOPED_TRACE(c.window);
        TestProgram p;
        open(p, c.window);
        // A click on a hidden unit reports false, so the list button cannot be pressed outside
        // full screen.
        EXPECT_FALSE(p.user.click(c.window, kShowList)) << "hidden outside full screen";
        ASSERT_TRUE(p.user.click(c.window, kFullScreen));
        // Each press flips the list's visibility, starting from hidden on entering: shown, hidden,
        // shown.
        for (bool shown : {true, false, true}) {
            ASSERT_TRUE(p.user.click(c.window, kShowList));
            EXPECT_EQ(p.user.readBool(c.window, kLessonList, Role::Visible), shown);
        }
        // A double-click on the movie in full screen runs the enter steps again: list hidden.
        ASSERT_TRUE(p.user.doubleClick(c.window, kMovie));
        EXPECT_FALSE(p.user.readBool(c.window, kLessonList, Role::Visible));
        // The window keeps the full-screen size, so the double-click does not leave full screen.
        EXPECT_EQ(rectOf(p, c.window, ""), (Rect{0, 0, 1366, 768}));

        ASSERT_TRUE(p.user.click(c.window, kFullScreen));
        // Leaving shows the list, whatever state it had in full screen.
        EXPECT_TRUE(p.user.readBool(c.window, kLessonList, Role::Visible));
        EXPECT_FALSE(p.user.readBool(c.window, kShowList, Role::Visible));
    }
}

TEST(FullScreen, AfterAResolutionChangeOnlyTheMovieDoubleClickEnters) {
    TestProgram p;
    open(p, kPlayer);
    // The screen grows after the windowed layout was made for 1366 x 768, so the window keeps 1366
    // x 728.
    p.backend.setScreenSize({1920, 1080});
    // The button compares the window size with the full-screen and windowed sizes of the present
    // screen. 1366 x 728 is neither 1920 x 1080 nor 1920 x 1040, so this press changes nothing.
    ASSERT_TRUE(p.user.click(kPlayer, kFullScreen));
    EXPECT_EQ(rectOf(p, kPlayer, ""), (Rect{0, 0, 1366, 728})) << "neither size matches: nothing";
    EXPECT_EQ(p.user.readInt(kPlayer, "", Role::BorderStyle), 2);

    // The movie double-click enters full screen without that size check.
    ASSERT_TRUE(p.user.doubleClick(kPlayer, kMovie));
    EXPECT_EQ(rectOf(p, kPlayer, ""), (Rect{0, 0, 1920, 1080}));
    ASSERT_TRUE(p.user.click(kPlayer, kFullScreen));
    // Leaving now lays the window out for 1920 x 1080, the same layout a fresh opening on that
    // screen gets.
    EXPECT_EQ(rectOf(p, kPlayer, ""), (Rect{0, 0, 1920, 1040}));
    EXPECT_EQ(rectOf(p, kPlayer, kMovie), (Rect{0, 0, 1714, 967}));
}

TEST(FullScreen, OnlyTheSizeIsTestedAndBothChangesGoToTheCorner) {
    TestProgram p;
    open(p, kPlayer);
    // Moving the window without resizing it still lets the press enter, because only the size is
    // compared; entering puts the window at 0,0.
    p.rt.writeProperty({kPlayer, ""}, Role::Left, 40);
    p.rt.writeProperty({kPlayer, ""}, Role::Top, 30);
    ASSERT_TRUE(p.user.click(kPlayer, kFullScreen));
    EXPECT_EQ(rectOf(p, kPlayer, ""), (Rect{0, 0, 1366, 768}));
    // A nudged left edge in full screen does not stop leaving, and leaving puts the window at the
    // corner rather than at 7 or 40.
    p.rt.writeProperty({kPlayer, ""}, Role::Left, 7);
    ASSERT_TRUE(p.user.click(kPlayer, kFullScreen));
    EXPECT_EQ(rectOf(p, kPlayer, ""), (Rect{0, 0, 1366, 728}));
}

TEST(FullScreen, PlaybackGoesOnThroughBothChanges) {
    TestProgram p;
    open(p, kPlayer);
    ASSERT_TRUE(p.user.doubleClickItem(kPlayer, kLessonList, 0));
    ASSERT_TRUE(p.user.click(kPlayer, kLoopOneRadio));
    // At one frame per 10 ms tick, 200 ms moves the lesson from frame 1 to frame 21; 21 / 1000 *
    // 100 = 2.1, which truncates to the 2 checked at the end.
    p.user.advance(200ms);
    // The pointer is taken before the two presses; the checks below show that the same movie
    // control keeps its movie, frame and playing state.
    MovieControl* movie = p.rt.movie({kPlayer, kMovie});
    const Text playing = movie->movie();
    const int frame = movie->currentFrame();
    ASSERT_TRUE(p.user.click(kPlayer, kFullScreen));
    ASSERT_TRUE(p.user.click(kPlayer, kFullScreen));
    EXPECT_EQ(movie->movie(), playing);
    EXPECT_EQ(movie->currentFrame(), frame);
    EXPECT_TRUE(movie->isPlaying());
    EXPECT_EQ(p.user.readInt(kPlayer, kLessonList, Role::CurrentSelection), 0);
    EXPECT_TRUE(p.user.readBool(kPlayer, kLoopOneRadio, Role::Checked));
    EXPECT_EQ(p.user.readInt(kPlayer, kProgressBar, Role::Position), 2);
}

}  // namespace
}  // namespace velnor::testing
