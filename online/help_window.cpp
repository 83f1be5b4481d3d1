/*
 * Handles HelpWindow's buttons. The help button creates the window or destroys it, depending on
 * whether it exists.
 */
#include "online/help_window.h"

#include "forms/online_unit_names.h"
#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"

namespace velnor {

void toggleHelpWindow(Program& p) {
    if (!p.rt.isWindowCreated(forms::kHelpWindow)) {
        p.rt.loadWindow(forms::kHelpWindow);
        return;
    }
    p.rt.destroyWindow(forms::kHelpWindow);
}

void openMailListPage(Program& p) {
    const UnitRef link{forms::kHelpWindow, forms::help_units::kMailListLink};
    // The link's option and address are rewritten on every click, so whatever the link held before
    // does not matter.
    p.rt.writeProperty(link, Role::LinkOption, 1);
    p.rt.writeProperty(link, Role::TargetAddress, forms::mailListPageAddress());
    p.rt.openHyperlink(link);
}

}  // namespace velnor
