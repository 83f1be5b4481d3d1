#include "platform/files/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/files/native_path.h"
#include "platform/files/wildcard.h"
#include "platform/text/code_pages.h"
#include "platform/text/utf8_decode.h"

namespace velnor {

struct FileSearch::State {
    DIR* folder = nullptr;
    std::u32string namePattern;

    ~State() {
        if (folder != nullptr) closedir(folder);
    }
};

namespace {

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
    return next();
}

Text FileSearch::next() {
    if (!state_) return Text();
    while (const dirent* entry = readdir(state_->folder)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        // A name that is not valid UTF-8 or has no GBK form cannot be told to the logic
        // without changing it, and a changed name would open a different file.
        std::optional<Text> gbkName = utf8ToGbk(name);
        if (!gbkName) continue;
        if (!wildcardMatches(state_->namePattern, decodeUtf8(name))) continue;
        if (!isPlainFile(state_->folder, *entry)) continue;
        return *gbkName;
    }
    end();
    return Text();
}

void FileSearch::end() { state_.reset(); }

}  // namespace velnor
