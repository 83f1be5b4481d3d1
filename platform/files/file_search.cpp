#include "platform/files/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/folder_names.h"
#include "platform/files/native_path.h"
#include "platform/files/wildcard.h"
#include "platform/text/code_pages.h"
#include "platform/text/gbk_scan.h"
#include "platform/text/utf8_decode.h"

namespace velnor {

struct FileSearch::State {
    DIR* folder = nullptr;
    std::string nativeFolder;
    std::u32string namePattern;
    // "*" followed by plain ASCII ("*.swf"): matched on the raw bytes of UTF-8 names.
    std::optional<std::string> asciiSuffix;
    // The folder's names, read once the first name needs the path rule's check.
    std::optional<FolderNames> index;
    std::string lastRaw;  // the file-system name of the name returned last

    const FolderNames& names() {
        if (!index) index.emplace(nativeFolder);
        return *index;
    }

    ~State() {
        if (folder != nullptr) closedir(folder);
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

Text FileSearch::first(const Text& pattern) {
    end();
    // The last separator, found character by character: a backslash trail byte is none.
    std::size_t lastSeparator = Text::npos;
    for (std::size_t pos = 0; pos < pattern.size(); pos += gbkCharacterSize(pattern, pos)) {
        if (pattern[pos] == '\\' || pattern[pos] == '/') lastSeparator = pos;
    }
    const Text namePart = lastSeparator == Text::npos ? pattern : pattern.substr(lastSeparator + 1);
    if (namePart.empty()) return Text();
    std::string folderPath = ".";
    if (lastSeparator == 0) {
        folderPath = "/";
    } else if (lastSeparator != Text::npos) {
        folderPath = nativePath(pattern.substr(0, lastSeparator));
    }
    DIR* folder = opendir(folderPath.c_str());
    if (folder == nullptr) return Text();
    const std::string nameUtf8 = gbkToUtf8(namePart);
    state_ = std::make_unique<State>();
    state_->folder = folder;
    state_->nativeFolder = folderPath;
    state_->namePattern = decodeUtf8(nameUtf8);
    state_->asciiSuffix = plainAsciiSuffix(nameUtf8);
    return next();
}

Text FileSearch::next() {
    if (!state_) return Text();
    State& s = *state_;
    while (const dirent* entry = readdir(s.folder)) {
        const std::string_view raw(entry->d_name);
        if (raw == "." || raw == "..") continue;
        // Whatever its form, a name that matches "*.swf" ends in those bytes: most names
        // of a large folder are turned down here, before any conversion.
        if (s.asciiSuffix && !endsWithIgnoringAsciiCase(raw, *s.asciiSuffix)) continue;
        // The logic gets the name by which it can open the file again: UTF-8 names in
        // their GBK form (which converts back to the same bytes, so the path rule finds
        // them as written), other names as the raw GBK bytes they are.
        std::optional<Text> gbkName = utf8ToGbk(raw);
        const bool rawGbk = !gbkName;
        if (rawGbk && !(gbkName = logicNameOf(raw))) continue;
        if (rawGbk) {
            // A letter may be the trail byte of a GBK character: match by characters.
            if (!wildcardMatches(s.namePattern, decodeUtf8(gbkToUtf8(*gbkName)))) continue;
        } else if (!s.asciiSuffix && !wildcardMatches(s.namePattern, decodeUtf8(raw))) {
            continue;
        }
        if (!isPlainFile(s.folder, *entry)) continue;
        // A name holding a backslash would be split by the path rule, and a raw GBK name
        // that the rule maps to another entry (its UTF-8 twin, say) would open that other
        // file: neither is listed.
        // (In UTF-8 a 0x5C byte is always a backslash; in GBK it may be a trail byte.)
        if (rawGbk ? gbkFindAscii(*gbkName, '\\') != Text::npos : raw.find('\\') != std::string_view::npos) continue;
        if (rawGbk && s.names().find(*gbkName) != raw) continue;
        s.lastRaw = raw;
        return *gbkName;
    }
    end();
    return Text();
}

bool FileSearch::leadsToLastName(const Text& otherName) {
    if (!state_ || state_->lastRaw.empty()) return false;
    if (gbkFindAscii(otherName, '\\') != Text::npos || gbkFindAscii(otherName, '/') != Text::npos) return false;
    return state_->names().find(otherName) == state_->lastRaw;
}

void FileSearch::end() { state_.reset(); }

}  // namespace velnor
