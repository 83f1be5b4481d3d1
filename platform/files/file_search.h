#pragma once
// Listing the files of a folder that match a wildcard name.
#include <cstddef>
#include <memory>

#include "platform/runtime/types.h"

namespace velnor {

// One search at a time: first() starts it (ending any earlier one), next() continues it,
// end() or the destructor releases the folder.
//
//   FileSearch search;
//   for (Text name = search.first(folder + "\\*.swf"); !name.empty(); name = search.next()) ...
//
// The search sees folders as a case-insensitive file system would: every folder that the
// pattern's folder part names in any letter case (found as nativePaths gives them, the
// exact spelling first) is searched, as if a package copied in as VELNOR\SZ had merged
// into velnor\sz. Names come without folder, as GBK texts; a name that an earlier folder
// holds in any letter case is left out (the path rule opens that one). They come sorted
// as such a file system lists them: by the characters of the name with ASCII letters in
// upper case, in Unicode code-point order, ties (names of one folder that differ only in
// case) by their bytes. first() reads every folder.
//
// Only plain files are listed (symbolic links to plain files included). A name that is
// valid UTF-8 comes in its GBK form; any other name is taken as raw GBK bytes (as
// packages unpacked from Windows archives have them) and comes as those bytes. Each
// listed name opens, through nativePath (folder part + name), exactly the file it was
// listed for; skipped are names without a GBK form (or, raw, not valid GBK), names
// holding a backslash, and names that the path rule maps to another entry (a raw name
// beside its UTF-8 twin, a name that an earlier folder holds in another case). A missing
// or unreadable folder, or one that is a file, ends at once.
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

    // How many names the search lists in all, the one first() returned included (0
    // without a search): first() has read them all, so a caller can make room at once.
    std::size_t count() const;

    // Whether another name, in the folders searched, leads through the path rule to the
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
