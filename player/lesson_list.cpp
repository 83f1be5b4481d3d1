#include "player/lesson_list.h"

#include <string_view>
#include <vector>

#include "platform/files/file_search.h"
#include "platform/text/text_compare.h"

namespace velnor::player {

using namespace std::string_view_literals;

void scanLessonFolder(Runtime& rt, const UnitRef& list, const Text& folder) {
    FileSearch search;
    Text name = search.first(folder + "*.swf");
    // Gathered first and added at once: the list is shown anew once, not once per lesson.
    std::vector<Text> items;
    items.reserve(search.count());
    for (; !name.empty(); name = search.next()) {
        if (name == "."sv || name == ".."sv) continue;
        const bool playsItself = name.ends_with(".swf");
        // The item is the name without its last 4 bytes (the ".swf" in some case); it
        // takes over the name's buffer, as thousands of names pass through here.
        Text item = std::move(name);
        item.resize(item.size() < 4 ? 0 : item.size() - 4);
        // The item plays folder + item + ".swf". Where that spelling opens another file
        // (a.SWF, with an a.swf beside it), the name is left out rather than listed as an
        // item that plays another file.
        if (!playsItself && !search.leadsToLastName(item + ".swf")) continue;
        // Names that differ only in case come together: the first stands for them all, as
        // one file would on the file system the packages come from.
        if (!items.empty() && textEqualsIgnoringAsciiCase(item, items.back())) continue;
        items.push_back(std::move(item));
    }
    search.end();
    rt.addListItems(list, std::move(items));
}

}  // namespace velnor::player
