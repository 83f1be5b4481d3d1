#include "platform/files/native_path.h"

#include <sys/stat.h>

#include <vector>

#include "platform/files/folder_names.h"
#include "platform/text/code_pages.h"
#include "platform/text/gbk_scan.h"

namespace velnor {
namespace {

bool nameExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// The parts between '\\' and '/' characters, empty ones included ("/a\\b\\" gives
// "", "a", "b", "").
std::vector<Text> splitParts(const Text& gbkPath) {
    std::vector<Text> parts(1);
    for (std::size_t pos = 0; pos < gbkPath.size();) {
        const std::size_t size = gbkCharacterSize(gbkPath, pos);
        if (size == 1 && (gbkPath[pos] == '\\' || gbkPath[pos] == '/')) {
            parts.emplace_back();
        } else {
            parts.back().append(gbkPath, pos, size);
        }
        pos += size;
    }
    return parts;
}

bool keptAsWritten(const Text& part) { return part.empty() || part == "." || part == ".."; }

}  // namespace

std::string nativePath(const Text& gbkPath) {
    if (gbkPath.empty()) return std::string();
    const std::vector<Text> parts = splitParts(gbkPath);
    std::vector<std::string> written;
    written.reserve(parts.size());
    std::string asWritten;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        written.push_back(gbkToUtf8(parts[i]));
        asWritten += (i == 0 ? "" : "/") + written.back();
    }
    if (nameExists(asWritten)) return asWritten;

    std::string resolved;
    bool lost = false;  // a part matched nothing: the rest stays as written
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string folder = i == 0 ? "." : (resolved.empty() ? "/" : resolved);
        const std::string prefix = i == 0 ? "" : resolved + "/";
        std::string name = written[i];
        if (!lost && !keptAsWritten(parts[i]) && !nameExists(prefix + name)) {
            if (std::optional<std::string> found = FolderNames(folder).find(parts[i])) {
                name = *found;
            } else {
                lost = true;
            }
        }
        resolved = prefix + name;
    }
    return resolved;
}

}  // namespace velnor
