#include "platform/files/native_path.h"

#include <algorithm>

#include "platform/text/code_pages.h"

namespace velnor {

std::string nativePath(const Text& gbkPath) {
    std::string path = gbkToUtf8(gbkPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace velnor
