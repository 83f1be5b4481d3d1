/*
 * Handlers for the parental panel on MainWindow: toggling its visibility, changing the parental
 * password and saving the study-time limit. Both changes first check the typed old password
 * against the settings file through passwordAccepts. Each outcome is reported in a message box,
 * and the password boxes are cleared only when the write succeeds.
 */
#include "parental/parental_panel.h"

#include "forms/window_descriptions.h"
#include "parental/password_check.h"
#include "parental/settings_file.h"
#include "parental/start_steps.h"

namespace velnor {
namespace {

constexpr int kOkOnly = 0;
const UnitRef kPanel{forms::kMainWindow, "家长分组框1"};
const UnitRef kOldPassword{forms::kMainWindow, "编辑框1"};
const UnitRef kNewPassword{forms::kMainWindow, "编辑框2"};
const UnitRef kMinutes{forms::kMainWindow, "时间编辑框1"};

void tell(Program& p, const Text& message) { p.rt.messageBox(message, kOkOnly); }

// The stored password is read first, then the box, at every check.
bool oldPasswordIsRight(Program& p) {
    // The file is read on every call, so a password just changed is in force at the very next
    // check, with no cache to refresh.
    const Text stored = readStoredPassword();
    if (passwordAccepts(stored, p.rt.readText(kOldPassword, Role::Content))) return true;
    tell(p, "请输入正确的家长密码！");
    return false;
}

// Called only after a successful write, so a failed attempt leaves the typed text in place.
void emptyPasswordBoxes(Program& p) {
    p.rt.writeProperty(kNewPassword, Role::Content, Text());
    p.rt.writeProperty(kOldPassword, Role::Content, Text());
}

}  // namespace

// The box receives the stored text unchanged, and the empty text when the key is missing.
void loadStudyTimeLimit(Program& p) { p.rt.writeProperty(kMinutes, Role::Content, readStudyTimeLimit()); }

void toggleParentalPanel(Program& p) {
    // Flips the current visibility, so one button both opens and closes the panel.
    p.rt.writeProperty(kPanel, Role::Visible, !p.rt.readBool(kPanel, Role::Visible));
    // The reminder shows on opening and on closing alike, for as long as the stored password still
    // accepts the default text.
    if (isDefaultPassword(readStoredPassword())) tell(p, "请星语禾青修改家长密码！");
}

void cancelParentalPanel(Program& p) { p.rt.writeProperty(kPanel, Role::Visible, false); }

void changeParentalPassword(Program& p) {
    // A wrong old password stops here after its own message, before the new-password box is read.
    if (!oldPasswordIsRight(p)) return;
    const Text newPassword = p.rt.readText(kNewPassword, Role::Content);
    if (newPassword.empty()) {
        tell(p, "请输入要修改的密码！");
        return;
    }
    // A write that fails is told as such, and the boxes keep what was typed for another try.
    if (!writeParentalPassword(newPassword)) {
        tell(p, "密码修改失败！");
        return;
    }
    tell(p, "密码修改成功！");
    emptyPasswordBoxes(p);
}

void saveStudyTimeSetting(Program& p) {
    if (!oldPasswordIsRight(p)) return;
    // The minutes text goes to the file as typed, with no number or range check here.
    if (!writeStudyTimeLimit(p.rt.readText(kMinutes, Role::Content))) {
        tell(p, "保存失败！");
        return;
    }
    tell(p, "设置保存成功！");
    emptyPasswordBoxes(p);
    // The panel closes only after a successful save; a password change leaves it open.
    p.rt.writeProperty(kPanel, Role::Visible, false);
}

}  // namespace velnor
