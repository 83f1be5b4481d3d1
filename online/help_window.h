#pragma once
// HelpWindow's handlers: MainWindow's help button and the subscribe button.
#include "app/program.h"

namespace velnor {

// Opens HelpWindow, or closes it when it is open.
void toggleHelpWindow(Program& p);
// Opens the mail-list subscription page through the window's hidden link.
void openMailListPage(Program& p);

}  // namespace velnor
