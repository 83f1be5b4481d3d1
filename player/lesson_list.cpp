#include "player/lesson_list.h"

#include "platform/files/file_search.h"
#include "platform/text/byte_text.h"

namespace velnor::player {

void scanLessonFolder(Runtime& rt, const UnitRef& list, const Text& folder) {
    FileSearch search;
    for (Text name = search.first(folder + "*.swf"); !name.empty(); name = search.next()) {
        if (name == "." || name == "..") continue;
        rt.addListItem(list, textLeft(name, textLength(name) - 4));
    }
    search.end();
}

}  // namespace velnor::player
