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

std::vector<std::string> utf8Parts(const std::vector<Text>& parts) {
    std::vector<std::string> written;
    written.reserve(parts.size());
    for (const Text& part : parts) written.push_back(gbkToUtf8(part));
    return written;
}

bool keptAsWritten(const Text& part) { return part.empty() || part == "." || part == ".."; }


// Walks every file-system path that the rule may give the parts, in the rule's order: at
// each part the spelling as written first, then FolderNames::candidates; a part kept as
// written has only itself. `reached` is called with each complete path that exists and
// returns true to stop the walk; the walk returns whether it was stopped. Each folder is
// read only when the walk comes to it, so the first path costs no more than the greedy
// lookup did, and a folder that leads nowhere is left for its next candidate.
template <typename Reached>
bool walkPaths(const std::vector<Text>& parts, const std::vector<std::string>& written, std::size_t index,
               const std::string& resolved, Reached& reached) {
    if (index == parts.size()) return reached(resolved);
    const std::string folder = index == 0 ? "." : (resolved.empty() ? "/" : resolved);
    const std::string prefix = index == 0 ? "" : resolved + "/";
    if (keptAsWritten(parts[index])) {
        return (index == 0 || nameExists(prefix + written[index])) &&
               walkPaths(parts, written, index + 1, prefix + written[index], reached);
    }
    for (const std::string& name : candidatesInFolder(folder, parts[index])) {
        if (walkPaths(parts, written, index + 1, prefix + name, reached)) return true;
    }
    return false;
}

}  // namespace

std::string nativePath(const Text& gbkPath) {
    if (gbkPath.empty()) return std::string();
    const std::vector<Text> parts = splitParts(gbkPath);
    const std::vector<std::string> written = utf8Parts(parts);
    std::string asWritten;
    for (std::size_t i = 0; i < parts.size(); ++i) asWritten += (i == 0 ? "" : "/") + written[i];
    if (nameExists(asWritten)) return asWritten;

    std::string found;
    auto first = [&found](const std::string& path) {
        found = path;
        return true;
    };
    if (walkPaths(parts, written, 0, std::string(), first)) return found;

    // Nothing exists by any spelling: the first choice of each part as far as one exists,
    // the rest as written, so that a new file (the settings file) is made in the folder
    // that was found.
    std::string resolved;
    bool lost = false;  // a part matched nothing: the rest stays as written
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string folder = i == 0 ? "." : (resolved.empty() ? "/" : resolved);
        const std::string prefix = i == 0 ? "" : resolved + "/";
        std::string name = written[i];
        if (!lost && !keptAsWritten(parts[i]) && !nameExists(prefix + name)) {
            if (std::optional<std::string> match = FolderNames(folder).find(parts[i])) {
                name = *match;
            } else {
                lost = true;
            }
        }
        resolved = prefix + name;
    }
    return resolved;
}

std::vector<std::string> nativePaths(const Text& gbkPath) {
    std::vector<std::string> all;
    if (gbkPath.empty()) return all;
    const std::vector<Text> parts = splitParts(gbkPath);
    auto collect = [&all](const std::string& path) {
        all.push_back(path);
        return false;
    };
    walkPaths(parts, utf8Parts(parts), 0, std::string(), collect);
    return all;
}

}  // namespace velnor
