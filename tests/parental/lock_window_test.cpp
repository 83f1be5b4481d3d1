// LockWindow: its layout on the screen, the usage time in it, its hold over the program's
// other windows, and the parental password that alone lifts it or ends the program.
#include <gtest/gtest.h>

#include "forms/online_unit_names.h"
#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"
#include "parental/password_check.h"
#include "tests/parental/parental_fixture.h"
#include "tests/platform/net/tiny_http_server.h"
#include "tests/support/lesson_files.h"

namespace velnor::testing {
namespace {

using namespace std::chrono_literals;
const std::string kMain = forms::kMainWindow;
const std::string kLock = forms::kLockWindow;
const std::string kUpdate = forms::kUpdateWindow;

// Runs until the study time is up: `settings` as the file, a limit of one minute typed in.
void lockAfter(ParentalProgram& p, const std::string& settings, std::chrono::milliseconds before = 0ms) {
    writeLesson("\\velnor\\sz\\a.swf", lessonOf(500));
    if (!settings.empty()) p.writeSettings(settings);
    p.start();
    // The limit "1" is what makes the one-minute advance below reach the lock exactly.
    p.rt.writeProperty({kMain, "时间编辑框1"}, Role::Content, Text("1"));
    p.user.advance(before);
    ASSERT_TRUE(p.user.click(kMain, "识字"));
    p.user.advance(1min);
    ASSERT_TRUE(p.user.isOpen(kLock));
}

void typeInLock(ParentalProgram& p, const Text& text) { p.rt.userEditedContent({kLock, "编辑框1"}, text); }

// An empty unit name reads the window itself, so the same helper gives the window's rectangle and
// any unit's.
Rect rectOf(ParentalProgram& p, const std::string& unit) {
    return {p.user.readInt(kLock, unit, Role::Left), p.user.readInt(kLock, unit, Role::Top),
            p.user.readInt(kLock, unit, Role::Width), p.user.readInt(kLock, unit, Role::Height)};
}

TEST(LockWindow, CoversTheScreenWithTheFrameCentred) {
    struct Case {
        Size screen;
        int frameLeft, frameTop;
    };
    // The frame is 344 by 216 and centred with the remainder dropped: (1920-344)/2 = 788 and
    // (1080-216)/2 = 432; on an odd screen (1365-344)/2 = 510.5 and (767-216)/2 = 275.5 give 510
    // and 275.
    const Case cases[] = {{{1920, 1080}, 788, 432}, {{1366, 768}, 511, 276}, {{1365, 767}, 510, 275}};
    for (const Case& c : cases) {
        ParentalProgram p;
        p.backend.setScreenSize(c.screen);
        lockAfter(p, kInstalledSettings);
        EXPECT_EQ(rectOf(p, ""), (Rect{0, 0, c.screen.width, c.screen.height}));
        EXPECT_EQ(rectOf(p, "分组框1"), (Rect{c.frameLeft, c.frameTop, 344, 216}));
        EXPECT_TRUE(p.user.readBool(kLock, "", Role::AlwaysOnTop));
        EXPECT_EQ(p.user.readInt(kLock, "", Role::BorderStyle), 0);
    }
}

TEST(LockWindow, ShowsTheUsageTimeOfTheMomentItLocked) {
    ParentalProgram p;
    // The 1h22m45s before the click plus the one-minute countdown make the 01:23:45 shown in the
    // lock.
    lockAfter(p, kInstalledSettings, 1h + 22min + 45s);
    EXPECT_EQ(p.user.readText(kLock, "标签3", Role::Caption), "01:23:45");
    // The lock keeps the time of the moment it locked, while the main window's clock goes on to
    // 01:25:45.
    p.user.advance(2min);
    EXPECT_EQ(p.user.readText(kLock, "标签3", Role::Caption), "01:23:45");
    EXPECT_EQ(p.user.readText(kMain, "时间标签1", Role::Caption), "01:25:45") << "the clock runs on";
    EXPECT_EQ(p.user.readText(kLock, "标签1", Role::Caption), "  请输入家长密码！默认密码：958274");
}

TEST(LockWindow, AWrongOrEmptyEntryKeepsTheLock) {
    ParentalProgram p;
    lockAfter(p, kInstalledSettings);
    const std::size_t before = p.backend.messages().size();
    // The entry with a trailing space is refused, so the entry is compared as typed, with no
    // trimming.
    const Text entries[] = {"", "958274 ", "95827", "abc"};
    for (const Text& entry : entries) {
        typeInLock(p, entry);
        p.user.click(kLock, "按钮1");
        p.user.click(kLock, "按钮2");
        EXPECT_EQ(p.user.readText(kLock, "编辑框1", Role::Content), entry) << "the box keeps what was typed";
    }
    // Four entries times two buttons give eight messages: the empty entry asks for a password on
    // both buttons, every other entry is refused as incorrect.
    const std::vector<Text> expected = {"请输入密码！", "请输入密码！", "您输入的密码不正确！", "您输入的密码不正确！",
                                        "您输入的密码不正确！", "您输入的密码不正确！", "您输入的密码不正确！",
                                        "您输入的密码不正确！"};
    EXPECT_EQ(p.messagesFrom(before), expected);
    // Every one of these messages is shown with flags 0.
    for (std::size_t i = before; i < p.backend.messages().size(); ++i) EXPECT_EQ(p.backend.messages()[i].flags, 0);
    EXPECT_TRUE(p.user.isOpen(kLock));
    EXPECT_TRUE(p.user.isOpen(kMain));
}

TEST(LockWindow, CloseRequestsLeaveIt) {
    ParentalProgram p;
    lockAfter(p, kInstalledSettings);
    // A close request does not close the lock, and the main window stays disabled beneath it.
    p.user.close(kLock);
    EXPECT_TRUE(p.user.isOpen(kLock));
    EXPECT_TRUE(p.user.readBool(kMain, "", Role::Disabled));
}

TEST(LockWindow, HoldsTheProgramEvenAgainstAnUpdateWindowLeftOpen) {
    // An update offered at start and left open: it stays on top, as the lock does.
    TinyHttpServer server;
    // The page is served before the program starts, so the update window is offered at start and
    // is still open when the lock comes.
    const std::string page = reinterpret_cast<const char*>(u8"[版本识别]40012[/版本识别][下载地址]");
    server.set("/velnor/update.html",
               {200, page + server.url("/files/setup.exe") + reinterpret_cast<const char*>(u8"[/下载地址]")});
    forms::overrideUpdatePageAddress(server.url("/velnor/update.html"));
    ParentalProgram p;
    lockAfter(p, kInstalledSettings);
    // The page address is overridden only while the program starts.
    forms::overrideUpdatePageAddress({});
    ASSERT_TRUE(p.user.isOpen(kUpdate));
    ASSERT_TRUE(p.user.readBool(kUpdate, "", Role::AlwaysOnTop));
    // The request count taken here is compared below: any download started through the update
    // window would add a request to the server.
    const int pageReads = server.requestCount();

    // The lock lies above the update window, although both are always on top.
    EXPECT_EQ(p.rt.windowsTopFirst(), (std::vector<std::string>{kLock, kUpdate, kMain}));
    // Its download button (which would hand over to the update program and end the program)
    // and its close request reach nothing, while the lock takes the password.
    EXPECT_FALSE(p.user.click(kUpdate, forms::update_units::kDownloadButton));
    p.user.close(kUpdate);
    EXPECT_TRUE(p.user.isOpen(kUpdate));
    EXPECT_FALSE(p.user.readBool(kUpdate, forms::update_units::kDownloadButton, Role::Disabled));
    EXPECT_EQ(server.requestCount(), pageReads) << "no download was started";
    EXPECT_TRUE(p.user.type(kLock, "编辑框1", "958274"));
    EXPECT_TRUE(p.user.click(kLock, "按钮1"));

    // Unlocked: the update window takes input again and the program lies as it did.
    EXPECT_FALSE(p.user.isOpen(kLock));
    // Once the lock is gone, the update window is again above the main window and takes clicks and
    // close requests.
    EXPECT_EQ(p.rt.windowsTopFirst(), (std::vector<std::string>{kUpdate, kMain}));
    EXPECT_TRUE(p.user.click(kMain, "识字"));
    p.user.close(kUpdate);
    EXPECT_FALSE(p.user.isOpen(kUpdate));
}

TEST(LockWindow, ThePasswordBringsMainWindowBackEnabledAndSilent) {
    ParentalProgram p;
    lockAfter(p, kInstalledSettings);
    typeInLock(p, "958274");
    p.user.click(kLock, "按钮1");
    EXPECT_FALSE(p.user.isOpen(kLock));
    EXPECT_TRUE(p.user.readBool(kMain, "", Role::Visible));
    EXPECT_FALSE(p.user.readBool(kMain, "", Role::Disabled));
    // Unlocking leaves no music playing.
    EXPECT_EQ(p.backend.musicPlaying(), 0);
    // A subject opens again with a fresh countdown.
    ASSERT_TRUE(p.user.click(kMain, "识字"));
    // The countdown starts again from the click: at 59 seconds there is no lock yet, and one
    // second more brings it.
    p.user.advance(59s);
    EXPECT_FALSE(p.user.isOpen(kLock));
    p.user.advance(1s);
    EXPECT_TRUE(p.user.isOpen(kLock));
}

TEST(LockWindow, ThePasswordEndsTheProgramWithExitCodeZero) {
    ParentalProgram p;
    lockAfter(p, kInstalledSettings);
    typeInLock(p, "958274");
    // The second button ends the program instead of unlocking it, and the program's exit code is
    // 0.
    p.user.click(kLock, "按钮2");
    EXPECT_FALSE(p.user.isOpen(kMain));
    EXPECT_FALSE(p.user.isOpen(kLock));
    p.finish();
    ASSERT_TRUE(p.exitCode().has_value());
    EXPECT_EQ(*p.exitCode(), 0);
}

TEST(LockWindow, WithoutAStoredPasswordAnEmptyEntryPassesBothButtons) {
    for (const std::string button : {"按钮1", "按钮2"}) {
        ParentalProgram p;
        // With no settings file there is no stored password, so the empty entry passes. The first
        // button unlocks and keeps the main window open, the second ends the program, and neither
        // shows a message.
        lockAfter(p, "");
        p.user.click(kLock, button);
        EXPECT_FALSE(p.user.isOpen(kLock)) << button;
        EXPECT_EQ(p.user.isOpen(kMain), button == "按钮1");
        EXPECT_TRUE(p.backend.messages().empty());
    }
}

TEST(LockWindow, AskesForAChangedPasswordAtOnce) {
    ParentalProgram p;
    writeLesson("\\velnor\\sz\\a.swf", lessonOf(500));
    p.writeSettings(kInstalledSettings);
    p.start();
    // The password is changed in the panel before the lock, so the lock refuses the default
    // password at once and accepts only the new one.
    p.openPanel();
    p.typeInto("编辑框2", "Neu 2");
    p.user.click(kMain, "按钮1");
    p.typeInto("时间编辑框1", "1");
    ASSERT_TRUE(p.user.click(kMain, "识字"));
    p.user.advance(1min);
    typeInLock(p, "958274");
    p.user.click(kLock, "按钮1");
    EXPECT_EQ(p.backend.messages().back().text, "您输入的密码不正确！");
    typeInLock(p, "Neu 2");
    p.user.click(kLock, "按钮1");
    EXPECT_FALSE(p.user.isOpen(kLock));
}

}  // namespace
}  // namespace velnor::testing
