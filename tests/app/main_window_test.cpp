// MainWindow as the program opens it, its exit prompt and its inert buttons.
#include <gtest/gtest.h>

#include <map>

#include "app/main_window.h"
#include "forms/window_descriptions.h"
#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

constexpr const char* kMain = "MainWindow";

class MainWindowTest : public ::testing::Test {
protected:
    TestProgram p;
    Runtime& rt = p.rt;
    // An empty unit name addresses the window itself, and each test gets a fresh TestProgram.
    UnitRef window{kMain, {}};
};

TEST(MainWindowHeight, FollowsTheWidthRoundedBeforeTruncation) {
    // At 700/1120 = 0.625 of the width, 1001 gives 625.625 and expects 625, and 1 gives 0.625 and
    // expects 0, so the fraction is dropped.
    const std::pair<int, int> cases[] = {{1120, 700}, {1000, 625}, {1001, 625}, {1600, 1000}, {1, 0}};
    for (auto [width, height] : cases) EXPECT_EQ(mainWindowHeightFor(width), height) << width;
}

TEST_F(MainWindowTest, OpensAt1120By700AtTheTopCentredHorizontally) {
    // The screen size is set before start, since the window is sized and placed when the program
    // opens.
    p.backend.setScreenSize({1366, 768});
    p.start();
    ASSERT_TRUE(rt.isWindowCreated(kMain));
    EXPECT_EQ(rt.readInt(window, Role::Width), 1120);
    EXPECT_EQ(rt.readInt(window, Role::Height), 700);
    EXPECT_EQ(rt.readInt(window, Role::Top), 0);
    // (1366 - 1120) / 2 = 123 pixels from the left.
    EXPECT_EQ(rt.readInt(window, Role::Left), (1366 - 1120) / 2);
    EXPECT_EQ(rt.readInt(window, Role::BorderStyle), 0);
    EXPECT_EQ(rt.readText(window, Role::Caption), "青禾星语学习互动乐园");
}

TEST_F(MainWindowTest, StartsWithThePanelHiddenTheMusicPlayingAndItsIcon) {
    p.start();
    EXPECT_FALSE(rt.readBool({kMain, "家长分组框1"}, Role::Visible));
    const Window& w = *rt.window(kMain);
    EXPECT_FALSE(w.isShown(*w.find("标签1"))) << "the panel's units hide with it";
    // readBool returns the unit's own flag, while isShown also takes its containers into account.
    EXPECT_TRUE(rt.readBool({kMain, "标签1"}, Role::Visible)) << "their own flags stay on";
    // musicStarts counts starts, so a count of 1 also shows the music was not restarted.
    EXPECT_EQ(p.backend.musicStarts(), 1);
    EXPECT_EQ(p.backend.musicPlaying(), 1);
    EXPECT_FALSE(rt.readBytes(window, Role::BackgroundMusic).empty());
    EXPECT_FALSE(p.backend.lastIcon().empty());

    rt.writeProperty({kMain, "家长分组框1"}, Role::Visible, true);
    EXPECT_TRUE(w.isShown(*w.find("标签1")));
    EXPECT_FALSE(w.isShown(*w.find("版本识别标签"))) << "its own flag is off";
}

TEST_F(MainWindowTest, CancelInTheExitPromptChangesNothing) {
    p.start();
    // Queues the answer for the next prompt before the click that raises it; 1 stands for Cancel
    // here.
    p.user.answerNext(1);
    EXPECT_TRUE(p.user.click(kMain, "退出"));
    ASSERT_EQ(p.backend.messages().size(), 1u);
    EXPECT_EQ(p.backend.messages()[0].text, "是否离开青禾星语学习互动乐园！");
    EXPECT_EQ(p.backend.messages()[0].flags, 289);
    EXPECT_TRUE(rt.isWindowCreated(kMain));
    EXPECT_FALSE(rt.startWindowEnded());
    EXPECT_EQ(p.backend.musicPlaying(), 1);
}

TEST_F(MainWindowTest, OkInTheExitPromptEndsTheProgramWithExitCodeZero) {
    p.start();
    // A non-empty folder is set so that the empty check below proves the end routine cleared it.
    p.program.state.lessonFolder = "\\velnor\\sz\\";
    p.user.answerNext(0);
    p.user.click(kMain, "退出");
    EXPECT_FALSE(rt.isWindowCreated(kMain));
    EXPECT_EQ(p.backend.musicPlaying(), 0);
    // finish runs the program to its end, after which the exit code and the released state are
    // checked.
    p.finish();
    ASSERT_TRUE(p.exitCode().has_value());
    EXPECT_EQ(*p.exitCode(), 0);
    // The end routine has released the program-wide state.
    EXPECT_TRUE(p.program.state.lessonFolder.empty());
    EXPECT_EQ(p.program.state.downloadTask, nullptr);
    EXPECT_EQ(p.program.state.downloadSettings, nullptr);
}

TEST_F(MainWindowTest, ASystemCloseEndsTheProgramWithoutThePrompt) {
    p.start();
    // A close from outside rather than from the exit button, so no prompt is raised.
    p.user.close(kMain);
    EXPECT_TRUE(p.backend.messages().empty());
    EXPECT_TRUE(rt.startWindowEnded());
    p.finish();
    // The optional is compared directly: an empty optional is not equal to 0, so a missing exit
    // code fails.
    EXPECT_EQ(p.exitCode(), 0);
}

// Every property of every unit and of the window, to see that a click changed nothing.
std::map<std::string, PropertyValue> snapshot(const Runtime& rt) {
    std::map<std::string, PropertyValue> all;
    const Role roles[] = {Role::Left, Role::Top, Role::Width, Role::Height, Role::Visible, Role::Disabled,
                          Role::Caption, Role::Content, Role::Interval, Role::Position, Role::Checked,
                          Role::CurrentSelection, Role::TargetAddress, Role::BorderStyle, Role::AlwaysOnTop,
                          Role::BackgroundMusic};
    // The empty name stands for the window itself, followed by every unit by name.
    std::vector<std::string> units{""};
    for (auto& u : rt.window(kMain)->units) units.push_back(u->name());
    for (auto& unit : units)
        for (Role role : roles) all[unit + "/" + std::string(roleName(role))] = rt.readProperty({kMain, unit}, role);
    return all;
}

TEST_F(MainWindowTest, TheSixInertTopBarButtonsChangeNothing) {
    p.start();
    auto before = snapshot(rt);
    for (const char* button : {"按钮3", "按钮4", "按钮5", "按钮6", "按钮7", "按钮8"}) {
        EXPECT_TRUE(p.user.click(kMain, button)) << button;
    }
    EXPECT_EQ(snapshot(rt), before);
    EXPECT_TRUE(p.backend.messages().empty());
    EXPECT_EQ(p.backend.musicPlaying(), 1) << "声音OFF does not stop the music";
    // Only MainWindow is open, so none of the buttons opened another window.
    EXPECT_EQ(rt.openWindows().size(), 1u);
}

TEST_F(MainWindowTest, EndingBeforeAnythingHappenedStillReleasesEverything) {
    p.start();
    TransferTask* task = p.program.state.downloadTask.get();
    ASSERT_NE(task, nullptr);
    // The task is set up at start even when nothing is downloaded, so the end routine must release
    // it.
    EXPECT_EQ(transferProgress(*task), 0) << "an empty task";
    EXPECT_EQ(p.program.state.downloadSettings->userName, "anonymous");
    EXPECT_EQ(p.program.state.downloadSettings->fileTypes, ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm");
    EXPECT_EQ(p.program.state.downloadSettings->connectTimeoutMs, 20000);
    // The window is destroyed directly, so no prompt and no user action come before the end.
    rt.destroyWindow(kMain);
    p.finish();
    EXPECT_EQ(p.exitCode(), 0);
}

}  // namespace
}  // namespace velnor::testing
