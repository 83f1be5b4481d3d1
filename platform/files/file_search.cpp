#include "platform/files/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/folder_names.h"
#include "platform/files/native_path.h"
#include "platform/files/wildcard.h"
#include "platform/text/code_pages.h"
#include "platform/text/gbk_scan.h"
#include "platform/text/utf8_decode.h"

namespace velnor {
namespace {

struct Listed {
    std::string key;     // orderKey of the name
    Text name;           // as the logic gets it
    std::size_t folder;  // index into the search's folders
    std::string raw;     // the file-system name
};

}  // namespace

struct FileSearch::State {
    // Every folder that the folder part of the pattern names, in the path rule's order.
    std::vector<std::string> folders;
    // Each folder's names, read once the path rule's check needs them.
    std::vector<std::optional<FolderNames>> indexes;
    std::vector<Listed> listed;
    std::size_t nextIndex = 0;
    std::optional<std::size_t> last;  // the name returned last

    const FolderNames& names(std::size_t folder) {
        if (!indexes[folder]) indexes[folder].emplace(folders[folder]);
        return *indexes[folder];
    }
};

namespace {

std::optional<std::string> plainAsciiSuffix(std::string_view pattern) {
    if (pattern.empty() || pattern[0] != '*') return std::nullopt;
    for (unsigned char c : pattern.substr(1))
        if (c >= 0x80 || c == '*' || c == '?') return std::nullopt;
    return std::string(pattern.substr(1));
}

bool endsWithIgnoringAsciiCase(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        auto fold = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; };
        if (fold(static_cast<unsigned char>(tail[i])) != fold(static_cast<unsigned char>(suffix[i]))) return false;
    }
    return true;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The order a folder lists its names in: by the characters with ASCII letters in upper
// case, by code point. The key is the name's UTF-8 form with its ASCII letters in upper
// case, as UTF-8 bytes compare in code-point order. Names with the same key differ only
// in the case of letters.
std::string orderKey(std::string_view utf8Name) {
    std::string key(utf8Name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// The first 8 bytes of a key as a number that orders as the bytes do: most comparisons
// of a large folder end here, without reaching the strings.
std::uint64_t keyPrefix(const std::string& key) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

// By key, ties (names that differ only in case) by the bytes of the name.
void sortAsListed(std::vector<Listed>& names) {
    std::vector<std::pair<std::uint64_t, std::size_t>> order(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) order[i] = {keyPrefix(names[i].key), i};
    std::sort(order.begin(), order.end(), [&names](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        const Listed& x = names[a.second];
        const Listed& y = names[b.second];
        const int byKey = x.key.compare(y.key);
        return byKey != 0 ? byKey < 0 : x.name < y.name;
    });
    std::vector<Listed> sorted;
    sorted.reserve(names.size());
    for (const auto& [prefix, index] : order) sorted.push_back(std::move(names[index]));
    names = std::move(sorted);
}

// The pattern's name part, matched against the names of folders.
struct NamePattern {
    std::u32string characters;
    // "*" followed by plain ASCII ("*.swf"): matched on the raw bytes of UTF-8 names.
    std::optional<std::string> asciiSuffix;
};

bool isPlainFile(DIR* folder, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    // Follows a symbolic link: a link to a plain file counts as one.
    if (fstatat(dirfd(folder), entry.d_name, &info, 0) != 0) return false;
    return S_ISREG(info.st_mode);
}

}  // namespace

FileSearch::FileSearch() = default;
FileSearch::~FileSearch() = default;
FileSearch::FileSearch(FileSearch&&) noexcept = default;
FileSearch& FileSearch::operator=(FileSearch&&) noexcept = default;

namespace {

// The names of one folder that match the pattern and that the path rule, asked for that
// name in that folder, opens: appended to `found` with their order keys.
void collectMatches(const std::string& nativeFolder, std::size_t folderIndex, const NamePattern& pattern,
                    const std::function<const FolderNames&()>& names, std::vector<Listed>& found) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(nativeFolder.c_str()), closedir);
    if (!folder) return;
    while (const dirent* entry = readdir(folder.get())) {
        const std::string_view raw(entry->d_name);
        if (raw == "." || raw == "..") continue;
        // Whatever its form, a name that matches "*.swf" ends in those bytes: most names
        // of a large folder are turned down here, before any conversion.
        if (pattern.asciiSuffix && !endsWithIgnoringAsciiCase(raw, *pattern.asciiSuffix)) continue;
        // The logic gets the name by which it can open the file again: UTF-8 names in
        // their GBK form (which converts back to the same bytes, so the path rule finds
        // them as written), other names as the raw GBK bytes they are.
        std::optional<Text> gbkName = utf8ToGbk(raw);
        const bool rawGbk = !gbkName;
        if (rawGbk && !(gbkName = logicNameOf(raw))) continue;
        const std::string rawAsUtf8 = rawGbk ? gbkToUtf8(*gbkName) : std::string();
        const std::string_view utf8Name = rawGbk ? std::string_view(rawAsUtf8) : raw;
        // For a raw name, a letter may be the trail byte of a GBK character: match by characters.
        if ((rawGbk || !pattern.asciiSuffix) && !wildcardMatches(pattern.characters, decodeUtf8(utf8Name))) continue;
        if (!isPlainFile(folder.get(), *entry)) continue;
        // A name holding a backslash would be split by the path rule, and a raw GBK name
        // that the rule maps to another entry (its UTF-8 twin, say) would open that other
        // file: neither is listed.
        // (In UTF-8 a 0x5C byte is always a backslash; in GBK it may be a trail byte.)
        if (rawGbk ? gbkFindAscii(*gbkName, '\\') != Text::npos : raw.find('\\') != std::string_view::npos) continue;
        if (rawGbk && names().find(*gbkName) != raw) continue;
        found.push_back({orderKey(utf8Name), std::move(*gbkName), folderIndex, std::string(raw)});
    }
}

}  // namespace

Text FileSearch::first(const Text& pattern) {
    end();
    // The last separator, found character by character: a backslash trail byte is none.
    std::size_t lastSeparator = Text::npos;
    for (std::size_t pos = 0; pos < pattern.size(); pos += gbkCharacterSize(pattern, pos)) {
        if (pattern[pos] == '\\' || pattern[pos] == '/') lastSeparator = pos;
    }
    const Text namePart = lastSeparator == Text::npos ? pattern : pattern.substr(lastSeparator + 1);
    if (namePart.empty()) return Text();
    std::vector<std::string> folders;
    if (lastSeparator == Text::npos) {
        folders = {"."};
    } else if (lastSeparator == 0) {
        folders = {"/"};
    } else {
        folders = nativePaths(pattern.substr(0, lastSeparator));
    }
    std::erase_if(folders, [](const std::string& path) { return !isFolder(path); });
    if (folders.empty()) return Text();

    state_ = std::make_unique<State>();
    State& s = *state_;
    s.folders = std::move(folders);
    s.indexes.resize(s.folders.size());
    const std::string nameUtf8 = gbkToUtf8(namePart);
    const NamePattern namePattern{decodeUtf8(nameUtf8), plainAsciiSuffix(nameUtf8)};
    std::vector<Listed>& found = s.listed;
    for (std::size_t i = 0; i < s.folders.size(); ++i) {
        const std::size_t before = found.size();
        collectMatches(s.folders[i], i, namePattern, [&s, i]() -> const FolderNames& { return s.names(i); }, found);
        // A name that an earlier folder holds in any case (even as a folder) opens there.
        if (i == 0) continue;
        const auto fromThisFolder = found.begin() + static_cast<std::ptrdiff_t>(before);
        found.erase(std::remove_if(fromThisFolder, found.end(),
                                   [&](const Listed& c) {
                                       for (std::size_t earlier = 0; earlier < i; ++earlier)
                                           if (s.names(earlier).holdsFoldedName(c.name)) return true;
                                       return false;
                                   }),
                    found.end());
    }
    // Sorted as the folder would list them, ties (names that differ only in case) by bytes.
    sortAsListed(found);
    return next();
}

Text FileSearch::next() {
    if (!state_) return Text();
    State& s = *state_;
    if (s.nextIndex == s.listed.size()) {
        end();
        return Text();
    }
    s.last = s.nextIndex++;
    return s.listed[*s.last].name;
}

bool FileSearch::leadsToLastName(const Text& otherName) {
    if (!state_ || !state_->last) return false;
    if (gbkFindAscii(otherName, '\\') != Text::npos || gbkFindAscii(otherName, '/') != Text::npos) return false;
    State& s = *state_;
    const Listed& last = s.listed[*s.last];
    for (std::size_t i = 0; i < s.folders.size(); ++i) {
        if (std::optional<std::string> found = s.names(i).find(otherName)) return i == last.folder && *found == last.raw;
    }
    return false;
}

void FileSearch::end() { state_.reset(); }

}  // namespace velnor
