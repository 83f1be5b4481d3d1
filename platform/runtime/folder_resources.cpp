#include "platform/runtime/folder_resources.h"

#include <fstream>

namespace velnor {

ByteSet FolderResources::load(const std::string& name) {
    // Resource names are fixed names from the window descriptions, never outside input;
    // a name that tries to leave the folder is refused all the same.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return {};
    std::ifstream in(folder_ + "/" + name, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    ByteSet bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

}  // namespace velnor
