#pragma once
// How the logic's GBK names meet the names a folder really holds. Lesson packages come
// from a case-insensitive file system, often unpacked with their names in raw GBK bytes,
// so a name as the logic writes it may exist only in another letter case or in another
// byte form. Used by nativePath (one part of a path at a time) and by FileSearch.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/runtime/types.h"

namespace velnor {

// The GBK text by which the logic names a file-system name: a name that is valid UTF-8
// is taken as UTF-8 (its GBK form; nullopt when a character has none); any other name is
// taken as raw GBK bytes, and must then be valid GBK (nullopt otherwise).
std::optional<Text> logicNameOf(std::string_view fileSystemName);

// The entries of one folder ("." and ".." left out), read once.
class FolderNames {
public:
    // `nativeFolder` as nativePath gives it; a folder that cannot be read holds nothing.
    explicit FolderNames(const std::string& nativeFolder);

    // The entry that the GBK name `gbkName` stands for, as raw file-system bytes:
    //   1. the entry spelt exactly like the name's UTF-8 form;
    //   2. else an entry whose logic name (logicNameOf) equals `gbkName`;
    //   3. else an entry whose logic name differs from it only in the case of ASCII letters.
    // Within 2 and 3 the entry with the smallest raw bytes wins, so the choice is the same
    // every time. nullopt when nothing matches.
    std::optional<std::string> find(const Text& gbkName) const;

    // Every entry that the GBK name may stand for, best first in the order of find: the
    // path rule tries the others when the first leads nowhere (a folder without the rest
    // of the path). find(name) is the first of these.
    std::vector<std::string> candidates(const Text& gbkName) const;

    // Whether some entry differs from the GBK name at most in the case of ASCII letters.
    bool holdsFoldedName(const Text& gbkName) const;

    struct Entry {
        std::string raw;
        Text logicName;
    };

private:
    const std::vector<Entry>* bucketOf(const Text& gbkName) const;
    std::unordered_set<std::string> raws_;
    // By the logic name with its ASCII letters in upper case: lookups stay constant-time
    // in folders of thousands of lessons.
    std::unordered_map<Text, std::vector<Entry>> byFoldedName_;
};

// FolderNames(nativeFolder).candidates(gbkName), for a folder asked one question: each
// entry is compared as it is read, without building the index that repeated questions
// pay off (the parent folders of a path may hold hundreds of entries).
std::vector<std::string> candidatesInFolder(const std::string& nativeFolder, const Text& gbkName);

}  // namespace velnor
