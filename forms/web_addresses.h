#pragma once
// Every web address the program knows, kept in one place: the maker's site and course page,
// the update page, the shop's deal page and the mail-list page. Tests may point the update
// page at a loopback server.
#include "platform/runtime/types.h"

namespace velnor::forms {

Text makerSiteAddress();           // the maker's web site (MainWindow's link)
Text coursePageLongAddress();      // the course-download page, long host name
Text coursePageShortAddress();     // the same page under the short host name
Text updatePageAddress();          // the update page read at start-up
Text shopDealAddress();            // the outside shop's deal page with its tracking value
Text mailListPageAddress();        // the mail-list subscription page with the list id

void overrideUpdatePageAddress(const Text& address);  // empty restores the setting

}  // namespace velnor::forms
