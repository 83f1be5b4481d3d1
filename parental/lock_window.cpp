/*
 * Runs LockWindow, which is stretched over the whole screen, kept on top, and has its frame
 * centred. Both buttons first call passwordTyped and do nothing unless the entry is accepted.
 * Unlock makes MainWindow visible and enabled again and ends the lock. Exit ends MainWindow and
 * then the lock.
 */
#include "parental/lock_window.h"

#include "forms/window_descriptions.h"
#include "parental/password_check.h"
#include "parental/settings_file.h"
#include "platform/text/numbers.h"

namespace velnor {
namespace {

constexpr int kOkOnly = 0;
const UnitRef kLock{forms::kLockWindow, {}};
const UnitRef kMain{forms::kMainWindow, {}};
const UnitRef kFrame{forms::kLockWindow, "分组框1"};
// These are half the frame's width and height, subtracted from the screen's centre to centre the
// frame.
constexpr int kHalfFrameWidth = 172;
constexpr int kHalfFrameHeight = 108;

// The stored password is read first, then the box. No count of tries and no delay.
bool passwordTyped(Program& p) {
    // The stored password is read again on every press.
    const Text stored = readStoredPassword();
    const Text entry = p.rt.readText({forms::kLockWindow, "编辑框1"}, Role::Content);
    if (passwordAccepts(stored, entry)) return true;
    // An empty entry gets its own message; any other rejected entry is reported as incorrect.
    p.rt.messageBox(entry.empty() ? "请输入密码！" : "您输入的密码不正确！", kOkOnly);
    return false;
}

}  // namespace

void initLockWindow(Program& p) {
    Runtime& rt = p.rt;
    rt.writeProperty(kLock, Role::Left, 0);
    rt.writeProperty(kLock, Role::Top, 0);
    rt.writeProperty(kLock, Role::Width, rt.screenWidth());
    rt.writeProperty(kLock, Role::Height, rt.screenHeight());
    rt.writeProperty(kLock, Role::AlwaysOnTop, true);
    // For example, on a screen 1024 wide, Left = 512 − 172 = 340.
    rt.writeProperty(kFrame, Role::Left, truncateToInt(rt.screenWidth() / 2.0 - kHalfFrameWidth));
    rt.writeProperty(kFrame, Role::Top, truncateToInt(rt.screenHeight() / 2.0 - kHalfFrameHeight));
    // The lock shows the caption of MainWindow's time label, copied once when the window is
    // created.
    rt.writeProperty({forms::kLockWindow, "标签3"}, Role::Caption, rt.readText({forms::kMainWindow, "时间标签1"}, Role::Caption));
}

void unlockStudyTime(Program& p) {
    if (!passwordTyped(p)) return;
    // MainWindow is made visible and enabled again before the lock window is destroyed.
    p.rt.writeProperty(kMain, Role::Visible, true);
    p.rt.writeProperty(kMain, Role::Disabled, false);
    p.rt.destroyWindow(forms::kLockWindow);
}

void exitFromLockWindow(Program& p) {
    if (!passwordTyped(p)) return;
    p.rt.destroyWindow(forms::kMainWindow);  // the program ends once this handler returns
    p.rt.destroyWindow(forms::kLockWindow);
}

}  // namespace velnor
