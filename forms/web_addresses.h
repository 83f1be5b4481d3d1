#pragma once
// Every web address the program knows, kept in one place: the maker's site and course page,
// the update page, the shop's deal page and the mail-list page; with them the other
// settings of the maker's online services. The environment variables VELNOR_UPDATE_PAGE
// and VELNOR_UPDATE_KEY, when set, replace the update page and the release key (a
// deployment with its own update server and its own signing key; tests).
#include "platform/runtime/types.h"

namespace velnor::forms {

Text makerSiteAddress();           // the maker's web site (MainWindow's link)
Text coursePageLongAddress();      // the course-download page, long host name
Text coursePageShortAddress();     // the same page under the short host name
Text updatePageAddress();          // the update page read at start-up
Text shopDealAddress();            // the outside shop's deal page with its tracking value
Text mailListPageAddress();        // the mail-list subscription page with the list id
Text dvdCourseTitle();             // the DVD course that the mail-list offer names
// The public key (hex) that every downloaded update program must be signed with.
Text updateSigningKeyHex();

// Tests: replaces the update page (an empty text restores the setting and the environment).
void overrideUpdatePageAddress(const Text& address);

}  // namespace velnor::forms
