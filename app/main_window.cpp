// MainWindow's own handlers: its creation steps and the exit prompt.
#include "app/main_window.h"

#include "forms/window_descriptions.h"
#include "parental/start_steps.h"
#include "online/update_check.h"
#include "platform/runtime/themed_look.h"
#include "platform/text/numbers.h"

namespace velnor {
namespace {

constexpr const char* kLogoIcon = "pointer_logo.svg";
constexpr int kExitPromptFlags = 289;  // OK and Cancel, question icon, Cancel as default
constexpr int kCancel = 1;

void initMainWindow(Program& p) {
    Runtime& rt = p.rt;
    const UnitRef window{forms::kMainWindow, {}};
    rt.writeProperty(window, Role::Width, 1120);
    rt.writeProperty(window, Role::Height, mainWindowHeightFor(rt.readInt(window, Role::Width)));
    rt.setTrayIcon(forms::kMainWindow, rt.resource(kLogoIcon));
    enableXpStyle(1);
    rt.writeProperty(window, Role::Top, 0);  // the left edge stays where centring put it
    rt.writeProperty({forms::kMainWindow, "家长分组框1"}, Role::Visible, false);
    loadStudyTimeLimit(p);
    startUsageClock(p);
    checkForUpdate(p);
}

void confirmExit(Program& p) {
    if (p.rt.messageBox("是否离开青禾星语学习互动乐园！", kExitPromptFlags) == kCancel) return;
    p.rt.destroyWindow(forms::kMainWindow);
}

}  // namespace

int mainWindowHeightFor(int width) { return truncateToInt(width / 1.6); }

void registerMainWindowHandlers(HandlerRegistry& handlers, Program& program) {
    handlers.add("initMainWindow", [&program](const EventArgs&) { initMainWindow(program); });
    handlers.add("confirmExit", [&program](const EventArgs&) { confirmExit(program); });
}

}  // namespace velnor
