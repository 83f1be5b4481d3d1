#include "player/lesson_list.h"

#include <optional>

#include "platform/files/file_search.h"
#include "platform/text/byte_text.h"
#include "platform/text/text_compare.h"

namespace velnor::player {

void scanLessonFolder(Runtime& rt, const UnitRef& list, const Text& folder) {
    FileSearch search;
    std::optional<Text> lastItem;
    for (Text name = search.first(folder + "*.swf"); !name.empty(); name = search.next()) {
        if (name == "." || name == "..") continue;
        const Text item = textLeft(name, textLength(name) - 4);
        // The item plays folder + item + ".swf". Where that spelling opens another file
        // (a.SWF, with an a.swf beside it), the name is left out rather than listed as an
        // item that plays another file.
        if (textRight(name, 4) != ".swf" && !search.leadsToLastName(item + ".swf")) continue;
        // Names that differ only in case come together: the first stands for them all, as
        // one file would on the file system the packages come from.
        if (lastItem && textEqualsIgnoringAsciiCase(item, *lastItem)) continue;
        rt.addListItem(list, item);
        lastItem = item;
    }
    search.end();
}

}  // namespace velnor::player
