#include "platform/files/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/folder_names.h"
#include "platform/files/native_path.h"
#include "platform/files/wildcard.h"
#include "platform/text/code_pages.h"
#include "platform/text/gbk_scan.h"
#include "platform/text/utf8_decode.h"

namespace velnor {
namespace {

// The order a folder lists its names in: by the characters with ASCII letters in upper
// case, by code point. As UTF-8 bytes compare in code-point order, that is the order of
// the names' UTF-8 forms compared byte by byte, each ASCII letter as its upper case.
// Names that compare equal differ only in the case of letters.
unsigned char orderByte(char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

int compareInFolderOrder(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (orderByte(a[i]) != orderByte(b[i])) return orderByte(a[i]) < orderByte(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The first 8 order bytes of a UTF-8 name as a number that orders as they do: most
// comparisons of a large folder end here, without reaching the names.
std::uint64_t orderPrefix(std::string_view utf8Name) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < utf8Name.size() ? orderByte(utf8Name[i]) : 0u);
    return prefix;
}

// Where a text stands in ListedNames' buffer.
struct Piece {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The names a search lists, each with the file-system name it opens. The file-system
// names share one buffer: a folder of ten thousand lessons then costs a few allocations
// for them instead of one per name, and as few frees when the search ends.
class ListedNames {
public:
    struct Entry {
        std::uint64_t orderPrefix;  // orderPrefix(utf8Name)
        Piece raw;                  // the file-system name
        Piece utf8Name;             // the name's UTF-8 form: `raw` itself unless a raw GBK name
        std::size_t folder;         // index into the search's folders
        Text name;                  // as the logic gets it; handed out (moved) by FileSearch::next
    };

    void add(std::string_view raw, std::string_view utf8Name, Text name, std::size_t folder) {
        const Piece rawPiece = append(raw);
        const Piece utf8Piece = utf8Name == raw ? rawPiece : append(utf8Name);
        entries.push_back({orderPrefix(utf8Name), rawPiece, utf8Piece, folder, std::move(name)});
    }

    std::string_view text(Piece piece) const { return std::string_view(texts_).substr(piece.offset, piece.size); }

    std::vector<Entry> entries;

private:
    Piece append(std::string_view bytes) {
        const Piece piece{texts_.size(), bytes.size()};
        texts_ += bytes;
        return piece;
    }

    std::string texts_;
};

}  // namespace

struct FileSearch::State {
    // Every folder that the folder part of the pattern names, in the path rule's order.
    std::vector<std::string> folders;
    // Each folder's names, read once the path rule's check needs them.
    std::vector<std::optional<FolderNames>> indexes;
    ListedNames listed;
    // Indexes into listed.entries, in the order the names are returned.
    std::vector<std::size_t> order;
    std::size_t nextIndex = 0;
    std::optional<std::size_t> last;  // the entry of the name returned last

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

using PrefixAndIndex = std::pair<std::uint64_t, std::size_t>;

// Sorts by prefix alone, stably: a radix sort (one pass over the items for each byte in
// which the prefixes differ) costs a fraction of a comparison sort on a folder of
// thousands of lessons, whose names mostly share their first bytes.
void sortByPrefix(std::vector<PrefixAndIndex>& order) {
    // How many prefixes hold each value of each byte, counted for all 8 bytes at once.
    std::array<std::array<std::size_t, 256>, 8> counts{};
    for (const auto& [prefix, index] : order) {
        for (unsigned byte = 0; byte < 8; ++byte) ++counts[byte][(prefix >> (8 * byte)) & 0xFF];
    }
    std::vector<PrefixAndIndex> sorted(order.size());
    for (unsigned byte = 0; byte < 8; ++byte) {
        std::array<std::size_t, 256>& starts = counts[byte];
        if (std::ranges::find(starts, order.size()) != starts.end()) continue;  // one value for all
        std::size_t start = 0;
        for (std::size_t& count : starts) start += std::exchange(count, start);
        for (const PrefixAndIndex& item : order) sorted[starts[(item.first >> (8 * byte)) & 0xFF]++] = item;
        order.swap(sorted);
    }
}

// The order of the entries: as the folder lists them, ties (names that differ only in
// case) by the bytes of the name.
std::vector<std::size_t> sortedAsListed(const ListedNames& names) {
    const std::vector<ListedNames::Entry>& entries = names.entries;
    std::vector<PrefixAndIndex> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) order[i] = {entries[i].orderPrefix, i};
    sortByPrefix(order);
    // Names that share their first 8 order bytes are ordered by the whole names.
    const auto byTexts = [&](const PrefixAndIndex& a, const PrefixAndIndex& b) {
        const ListedNames::Entry& x = entries[a.second];
        const ListedNames::Entry& y = entries[b.second];
        const int inFolderOrder = compareInFolderOrder(names.text(x.utf8Name), names.text(y.utf8Name));
        return inFolderOrder != 0 ? inFolderOrder < 0 : x.name < y.name;
    };
    for (auto run = order.begin(); run != order.end();) {
        const auto runEnd = std::find_if(run, order.end(), [&](const auto& item) { return item.first != run->first; });
        if (runEnd - run > 1) std::sort(run, runEnd, byTexts);
        run = runEnd;
    }
    std::vector<std::size_t> indexes(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) indexes[i] = order[i].second;
    return indexes;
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
                    const std::function<const FolderNames&()>& names, ListedNames& found) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(nativeFolder.c_str()), closedir);
    if (!folder) return;
    std::string rawAsUtf8;
    while (const dirent* entry = readdir(folder.get())) {
        const std::string_view raw(entry->d_name);
        if (raw == "." || raw == "..") continue;
        // Whatever its form, a name that matches "*.swf" ends in those bytes: most names
        // of a large folder are turned down here, before any conversion.
        if (pattern.asciiSuffix && !endsWithIgnoringAsciiCase(raw, *pattern.asciiSuffix)) continue;
        // The logic gets the name by which it can open the file again: UTF-8 names in
        // their GBK form (which converts back to the same bytes, so the path rule finds
        // them as written), other names as the raw GBK bytes they are.
        Text gbkName;
        const bool rawGbk = !appendGbkForm(raw, gbkName);
        if (rawGbk) {
            std::optional<Text> logicName = logicNameOf(raw);
            if (!logicName) continue;
            gbkName = std::move(*logicName);
            rawAsUtf8 = gbkToUtf8(gbkName);
        }
        const std::string_view utf8Name = rawGbk ? std::string_view(rawAsUtf8) : raw;
        // For a raw name, a letter may be the trail byte of a GBK character: match by characters.
        if ((rawGbk || !pattern.asciiSuffix) && !wildcardMatches(pattern.characters, decodeUtf8(utf8Name))) continue;
        if (!isPlainFile(folder.get(), *entry)) continue;
        // A name holding a backslash would be split by the path rule, and a raw GBK name
        // that the rule maps to another entry (its UTF-8 twin, say) would open that other
        // file: neither is listed.
        // (In UTF-8 a 0x5C byte is always a backslash; in GBK it may be a trail byte.)
        if (rawGbk ? gbkFindAscii(gbkName, '\\') != Text::npos : raw.find('\\') != std::string_view::npos) continue;
        if (rawGbk && names().find(gbkName) != raw) continue;
        found.add(raw, utf8Name, std::move(gbkName), folderIndex);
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
    std::vector<ListedNames::Entry>& found = s.listed.entries;
    for (std::size_t i = 0; i < s.folders.size(); ++i) {
        const std::size_t before = found.size();
        collectMatches(s.folders[i], i, namePattern, [&s, i]() -> const FolderNames& { return s.names(i); }, s.listed);
        // A name that an earlier folder holds in any case (even as a folder) opens there.
        if (i == 0) continue;
        const auto fromThisFolder = found.begin() + static_cast<std::ptrdiff_t>(before);
        found.erase(std::remove_if(fromThisFolder, found.end(),
                                   [&](const ListedNames::Entry& c) {
                                       for (std::size_t earlier = 0; earlier < i; ++earlier)
                                           if (s.names(earlier).holdsFoldedName(c.name)) return true;
                                       return false;
                                   }),
                    found.end());
    }
    // Sorted as the folder would list them, ties (names that differ only in case) by bytes.
    s.order = sortedAsListed(s.listed);
    return next();
}

Text FileSearch::next() {
    if (!state_) return Text();
    State& s = *state_;
    if (s.nextIndex == s.order.size()) {
        end();
        return Text();
    }
    s.last = s.order[s.nextIndex++];
    return std::move(s.listed.entries[*s.last].name);
}

std::size_t FileSearch::count() const { return state_ ? state_->order.size() : 0; }

bool FileSearch::leadsToLastName(const Text& otherName) {
    if (!state_ || !state_->last) return false;
    if (gbkFindAscii(otherName, '\\') != Text::npos || gbkFindAscii(otherName, '/') != Text::npos) return false;
    State& s = *state_;
    const ListedNames::Entry& last = s.listed.entries[*s.last];
    for (std::size_t i = 0; i < s.folders.size(); ++i) {
        if (std::optional<std::string> found = s.names(i).find(otherName))
            return i == last.folder && *found == s.listed.text(last.raw);
    }
    return false;
}

void FileSearch::end() { state_.reset(); }

}  // namespace velnor
