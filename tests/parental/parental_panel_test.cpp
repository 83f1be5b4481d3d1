// The parental panel: the reminder, changing the password and saving the study-time limit,
// against the settings file.
#include <gtest/gtest.h>

#include <filesystem>

#include "forms/window_descriptions.h"
#include "parental/password_check.h"
#include "tests/parental/parental_fixture.h"

namespace velnor::testing {
namespace {

// The two messages the panel tests look for again and again: the reminder to change the default
// password and the refusal of a wrong old password.
const std::string kMain = forms::kMainWindow;
constexpr const char* kReminder = "请星语禾青修改家长密码！";
constexpr const char* kWrongOld = "请输入正确的家长密码！";

using Texts = std::vector<Text>;

TEST(ParentalPanel, WithoutASettingsFileEverythingIsEmptyAndEmptyEntriesPass) {
    ParentalProgram p;
    // With no settings file, start reads an empty limit and no stored password.
    std::filesystem::create_directories(p.folder() / "fne");  // the folder is there, the file is not
    p.start();
    EXPECT_EQ(p.box("时间编辑框1"), "");
    EXPECT_FALSE(p.panelShown());
    p.user.click(kMain, "家长管理");
    EXPECT_TRUE(p.panelShown());
    EXPECT_TRUE(p.backend.messages().empty()) << "no reminder without a stored password";

    // The prefilled default password fails against the missing one; an empty entry passes.
    p.user.click(kMain, "设定保存按钮1");
    // Index 0 works here because no reminder came before; later checks start at the count of
    // messages already shown.
    EXPECT_EQ(p.messagesFrom(0), Texts{kWrongOld});
    // Clearing the prefilled old-password box makes the entry match the missing password.
    p.typeInto("编辑框1", "");
    p.typeInto("时间编辑框1", "15");
    p.user.click(kMain, "设定保存按钮1");
    EXPECT_EQ(p.messagesFrom(1), Texts{"设置保存成功！"});
    EXPECT_EQ(p.storedLimit(), "15");
    EXPECT_EQ(p.storedPassword(), "") << "saving the limit leaves the password alone";

    // The successful save hid the panel, so it is shown again; the old-password box is still
    // empty, matching the stored empty password.
    p.openPanel();
    p.typeInto("编辑框2", "new");
    p.user.click(kMain, "按钮1");
    EXPECT_EQ(p.messagesFrom(2), Texts{"密码修改成功！"});
    EXPECT_TRUE(passwordAccepts(p.storedPassword(), "new"));
    EXPECT_EQ(p.storedLimit(), "15") << "changing the password leaves the limit alone";
}

// While the default is stored, each click on 家长管理, whether it shows or hides the panel, brings up
// the reminder.
TEST(ParentalPanel, TheReminderFollowsEveryClickWhileTheDefaultIsStored) {
    ParentalProgram p;
    p.writeSettings(kInstalledSettings);
    p.start();
    p.user.click(kMain, "家长管理");
    EXPECT_TRUE(p.panelShown());
    p.user.click(kMain, "家长管理");
    EXPECT_FALSE(p.panelShown());
    EXPECT_EQ(p.messagesFrom(0), (Texts{kReminder, kReminder}));

    // Changed to something else: no reminder. Changed back: hashed now, still the default.
    p.openPanel();
    p.typeInto("编辑框2", "1234");
    p.user.click(kMain, "按钮1");
    // The count is taken after the change's own message, so the slice covers only the two toggles.
    const std::size_t afterChange = p.backend.messages().size();
    p.user.click(kMain, "家长管理");
    p.user.click(kMain, "家长管理");
    EXPECT_EQ(p.messagesFrom(afterChange), Texts{});

    // The old box must hold the password stored by the previous change.
    p.typeInto("编辑框1", "1234");
    p.typeInto("编辑框2", "958274");
    p.user.click(kMain, "按钮1");
    // The default is now stored as a hash, not as plain text, yet the next click still brings up
    // the reminder.
    EXPECT_NE(p.storedPassword(), "958274");
    const std::size_t backToDefault = p.backend.messages().size();
    p.user.click(kMain, "家长管理");
    EXPECT_EQ(p.messagesFrom(backToDefault), Texts{kReminder});
}

TEST(ParentalPanel, ChangeRefusesAWrongOldPasswordAndAnEmptyNewOne) {
    ParentalProgram p;
    p.writeSettings(kInstalledSettings);
    p.start();
    p.openPanel();
    // Snapshot after start, so the refused changes can be shown to write nothing.
    const std::string installed = p.settingsBytes();

    p.typeInto("编辑框1", "958275");
    p.typeInto("编辑框2", "abc");
    p.user.click(kMain, "按钮1");
    p.typeInto("编辑框1", "958274");
    p.typeInto("编辑框2", "");
    p.user.click(kMain, "按钮1");
    // Index 1 skips the reminder that openPanel's click brought up.
    EXPECT_EQ(p.messagesFrom(1), (Texts{kWrongOld, "请输入要修改的密码！"}));
    EXPECT_EQ(p.settingsBytes(), installed);
    // A refused change leaves the old-password box as typed.
    EXPECT_EQ(p.box("编辑框1"), "958274");
    EXPECT_TRUE(p.panelShown());
}

TEST(ParentalPanel, ASuccessfulChangeEmptiesTheBoxesOnlyAfterTheMessage) {
    ParentalProgram p;
    p.writeSettings(kInstalledSettings);
    p.start();
    p.openPanel();
    p.typeInto("编辑框2", " Mixed Case 1 ");
    Text newBoxDuringMessage, oldBoxDuringMessage;
    // The callback runs while the success message is up, capturing both boxes at that moment.
    p.backend.whileMessageShows([&](const Text&) {
        newBoxDuringMessage = p.box("编辑框2");
        oldBoxDuringMessage = p.box("编辑框1");
    });
    p.user.click(kMain, "按钮1");
    EXPECT_EQ(p.backend.messages().back().text, "密码修改成功！");
    EXPECT_EQ(newBoxDuringMessage, " Mixed Case 1 ");
    EXPECT_EQ(oldBoxDuringMessage, "958274");
    EXPECT_EQ(p.box("编辑框2"), "");
    EXPECT_EQ(p.box("编辑框1"), "");
    EXPECT_TRUE(p.panelShown());

    // Stored exactly as typed, blanks and letter case included, and as a hash.
    const Text stored = p.storedPassword();
    // The plain password never appears in the stored value.
    EXPECT_EQ(stored.find("Mixed"), Text::npos);
    EXPECT_TRUE(passwordAccepts(stored, " Mixed Case 1 "));
    for (const char* near : {"Mixed Case 1", " mixed case 1 ", " Mixed Case 1"}) EXPECT_FALSE(passwordAccepts(stored, near));

    // The emptied old-password box now fails until the new password is typed.
    p.backend.whileMessageShows(nullptr);
    // The old-password box was emptied by the change, so saving now fails against the new hash.
    p.user.click(kMain, "设定保存按钮1");
    EXPECT_EQ(p.backend.messages().back().text, kWrongOld);
    p.typeInto("编辑框1", " Mixed Case 1 ");
    p.user.click(kMain, "设定保存按钮1");
    EXPECT_EQ(p.backend.messages().back().text, "设置保存成功！");
}

TEST(ParentalPanel, APlainPasswordFromTheInstalledFileIsReplacedByAHashAtTheNextChange) {
    ParentalProgram p;
    p.writeSettings("[家长密码]\r\n密码=Plain pw\r\n[屏保设置]\r\n保护时长=20\r\n");
    p.start();
    p.openPanel();
    p.typeInto("编辑框1", "Plain pw");
    p.typeInto("编辑框2", "Plain pw");
    p.user.click(kMain, "按钮1");
    EXPECT_EQ(p.backend.messages().back().text, "密码修改成功！");
    const Text stored = p.storedPassword();
    // rfind at position 0 returning 0 means the stored value starts with the argon2id prefix.
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(stored.find("Plain"), Text::npos);
    EXPECT_TRUE(passwordAccepts(stored, "Plain pw"));
    EXPECT_EQ(p.storedLimit(), "20");
    EXPECT_NE(p.settingsBytes().find("保护时长=20"), std::string::npos) << "the rest of the file keeps its form";
}

// Save stores the limit box even when it is empty. It also clears the new-password box. The panel
// stays up while the message shows and is hidden afterwards.
TEST(ParentalPanel, SaveWritesTheBoxAsItStandsAndHidesThePanelAfterTheMessage) {
    ParentalProgram p;
    p.writeSettings(std::string(kInstalledSettings) + "[屏保设置]\r\n保护时长=30\r\n");
    p.start();
    EXPECT_EQ(p.box("时间编辑框1"), "30");
    p.openPanel();
    // An empty limit is stored as an empty value.
    p.typeInto("时间编辑框1", "");
    p.typeInto("编辑框2", "typed");
    bool shownDuringMessage = false;
    p.backend.whileMessageShows([&](const Text&) { shownDuringMessage = p.panelShown(); });
    p.user.click(kMain, "设定保存按钮1");
    EXPECT_EQ(p.backend.messages().back().text, "设置保存成功！");
    EXPECT_TRUE(shownDuringMessage);
    EXPECT_FALSE(p.panelShown());
    EXPECT_EQ(p.box("编辑框2"), "") << "保存 empties the new-password box without storing it";
    EXPECT_EQ(p.storedLimit(), "");
    EXPECT_EQ(p.storedPassword(), "958274");

    // The next start finds an empty limit.
    ParentalProgram next;
    // The saved bytes are copied into a fresh program so that its start reads them as a restart
    // would.
    next.writeSettings(p.settingsBytes());
    next.start();
    EXPECT_EQ(next.box("时间编辑框1"), "");
}

TEST(ParentalPanel, CancelHidesThePanelAndKeepsWhatWasTyped) {
    ParentalProgram p;
    p.writeSettings(kInstalledSettings);
    p.start();
    p.openPanel();
    p.typeInto("时间编辑框1", "7");
    p.typeInto("编辑框2", "visible");
    const std::size_t before = p.backend.messages().size();
    p.user.click(kMain, "设定取消按钮");
    EXPECT_FALSE(p.panelShown());
    EXPECT_EQ(p.messagesFrom(before), Texts{});
    // Cancel writes nothing: the file still holds exactly the installed bytes.
    EXPECT_EQ(p.settingsBytes(), kInstalledSettings);
    p.openPanel();
    EXPECT_EQ(p.box("时间编辑框1"), "7");
    EXPECT_EQ(p.box("编辑框2"), "visible");
    // The old-password box still holds the prefilled default.
    EXPECT_EQ(p.box("编辑框1"), "958274");
}

TEST(ParentalPanel, ALimitReadOnceAtStartIsTakenAsItStands) {
    ParentalProgram p;
    p.writeSettings("[屏保设置]\r\n保护时长=12ab34\r\n");
    p.start();
    EXPECT_EQ(p.box("时间编辑框1"), "12ab34");
    // The file changes after start; the panel keeps the value it read when MainWindow was made.
    p.writeSettings("[屏保设置]\r\n保护时长=99\r\n");
    p.openPanel();
    EXPECT_EQ(p.box("时间编辑框1"), "12ab34") << "read only when MainWindow is made";
}

}  // namespace
}  // namespace velnor::testing
