#include "platform/runtime/folder_resources.h"

#include <fstream>
#include <iterator>

namespace velnor {

ByteSet FolderResources::load(const std::string& name) {
    // Resource names are fixed names from the window descriptions, never outside input;
    // a name that tries to leave the folder is refused all the same.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return {};
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    if (!in) return {};
    return ByteSet(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace velnor
