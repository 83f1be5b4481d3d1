// A subject button records its lesson folder and opens the player, which lists that folder.
#include "app/subject_navigation.h"

#include "forms/window_descriptions.h"

namespace velnor {
namespace {

struct Subject {
    const char* handler;
    const char* folder;  // relative to the program folder, opening and closing backslash
};

const Subject kSubjects[] = {
    {"openSubjectCustom", "\\velnor\\自定义\\"}, {"openSubjectYweg", "\\velnor\\yweg\\"},
    {"openSubjectYyyx", "\\velnor\\yyyx\\"},     {"openSubjectYwyx", "\\velnor\\ywyx\\"},
    {"openSubjectSxyx", "\\velnor\\sxyx\\"},     {"openSubjectTspt", "\\velnor\\tspt\\"},
    {"openSubjectThgs", "\\velnor\\thgs\\"},     {"openSubjectYzyx", "\\velnor\\yzyx\\"},
    {"openSubjectXpy", "\\velnor\\xpy\\"},       {"openSubjectZwty", "\\velnor\\zwty\\"},
    {"openSubjectSz", "\\velnor\\sz\\"},         {"openSubjectXgs", "\\velnor\\xgs\\"},
    {"openSubjectZweg", "\\velnor\\zweg\\"},     {"openSubjectXgsc", "\\velnor\\xgsc\\"},
    {"openSubjectXxyy", "\\velnor\\xxyy\\"},
};

void openSubjectFolder(Program& p, const Text& folder) {
    p.state.lessonFolder = folder;
    p.rt.loadWindow(forms::kPlayerWindow);
}

}  // namespace

void registerSubjectNavigation(HandlerRegistry& handlers, Program& program) {
    for (const Subject& s : kSubjects) {
        Text folder = s.folder;
        handlers.add(s.handler, [&program, folder](const EventArgs&) { openSubjectFolder(program, folder); });
    }
}

}  // namespace velnor
