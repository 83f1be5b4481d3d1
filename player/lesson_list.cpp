#include "player/lesson_list.h"

#include "platform/files/file_search.h"
#include "platform/text/byte_text.h"

namespace velnor::player {

void scanLessonFolder(Runtime& rt, const UnitRef& list, const Text& folder) {
    FileSearch search;
    for (Text name = search.first(folder + "*.swf"); !name.empty(); name = search.next()) {
        if (name == "." || name == "..") continue;
        const Text item = textLeft(name, textLength(name) - 4);
        // The item plays folder + item + ".swf". Beside a.swf, a.SWF would play a.swf: it
        // is left out rather than listed as a second item that plays another file.
        if (textRight(name, 4) != ".swf" && !search.leadsToLastName(item + ".swf")) continue;
        rt.addListItem(list, item);
    }
    search.end();
}

}  // namespace velnor::player
