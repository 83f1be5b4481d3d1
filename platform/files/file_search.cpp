#include "platform/files/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/native_path.h"
#include "platform/files/wildcard.h"
#include "platform/text/code_pages.h"
#include "platform/text/utf8_decode.h"

namespace velnor {

struct FileSearch::State {
    DIR* folder = nullptr;
    std::u32string namePattern;
    // "*" followed by plain ASCII ("*.swf"): matched on the raw name bytes.
    std::optional<std::string> asciiSuffix;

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
    const std::string native = nativePath(pattern);
    const std::size_t slash = native.rfind('/');
    std::string folderPath;
    std::string namePart;
    if (slash == std::string::npos) {
        folderPath = ".";
        namePart = native;
    } else {
        folderPath = slash == 0 ? std::string("/") : native.substr(0, slash);
        namePart = native.substr(slash + 1);
    }
    if (namePart.empty()) return Text();
    DIR* folder = opendir(folderPath.c_str());
    if (folder == nullptr) return Text();
    state_ = std::make_unique<State>();
    state_->folder = folder;
    state_->namePattern = decodeUtf8(namePart);
    state_->asciiSuffix = plainAsciiSuffix(namePart);
    return next();
}

Text FileSearch::next() {
    if (!state_) return Text();
    while (const dirent* entry = readdir(state_->folder)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        const bool matches = state_->asciiSuffix ? endsWithIgnoringAsciiCase(name, *state_->asciiSuffix)
                                                 : wildcardMatches(state_->namePattern, decodeUtf8(name));
        if (!matches) continue;
        // A name that is not valid UTF-8 or has no GBK form cannot be told to the logic
        // without changing it, and a changed name would open a different file.
        std::optional<Text> gbkName = utf8ToGbk(name);
        if (!gbkName) continue;
        if (!isPlainFile(state_->folder, *entry)) continue;
        return *gbkName;
    }
    end();
    return Text();
}

void FileSearch::end() { state_.reset(); }

}  // namespace velnor
