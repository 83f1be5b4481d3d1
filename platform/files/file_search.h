#pragma once
// Listing the files of a folder that match a wildcard name.
#include <memory>

#include "platform/runtime/types.h"

namespace velnor {

// One search at a time: first() starts it (ending any earlier one), next() continues it,
// end() or the destructor releases the folder.
//
//   FileSearch search;
//   for (Text name = search.first(folder + "\\*.swf"); !name.empty(); name = search.next()) ...
//
// Names come without folder, as GBK texts, in the order the folder yields them. Only
// plain files are listed (symbolic links to plain files included). A name that is valid
// UTF-8 comes in its GBK form; any other name is taken as raw GBK bytes (as packages
// unpacked from Windows archives have them) and comes as those bytes. Each listed name
// opens, through nativePath, exactly the file it was listed for; skipped are names
// without a GBK form (or, raw, not valid GBK), names holding a backslash, and names that
// the path rule maps to another entry (see native_path.h). The folder part of the
// pattern is resolved by nativePath too, so a folder in another letter case is found.
// A missing or unreadable folder, or one that is a file, ends at once.
class FileSearch {
public:
    FileSearch();
    ~FileSearch();
    FileSearch(FileSearch&&) noexcept;
    FileSearch& operator=(FileSearch&&) noexcept;
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    // `pattern` is a GBK path whose last part is a wildcard name ("*.swf", see
    // wildcardMatches); a pattern without separator searches the current folder.
    // Returns the first matching name, or "" when there is none.
    Text first(const Text& pattern);

    // The next matching name, or "" at the end (and after end() or without first()).
    Text next();

    // Whether another name, in the folder searched, leads through the path rule to the
    // same file as the name returned last ("a.swf" does for "A.SWF" unless an a.swf of
    // its own stands beside it). False without such a name, and for a name holding a
    // separator.
    bool leadsToLastName(const Text& otherName);

    void end();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velnor
