/*
 * Checks for and removes files named by GBK paths, converted to native form; an empty path fails
 * both without a system call.
 */
#include "platform/files/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/native_path.h"

namespace velnor {

bool fileExists(const Text& gbkPath) {
    if (gbkPath.empty()) return false;
    struct stat info {};
    return stat(nativePath(gbkPath).c_str(), &info) == 0;
}

bool deleteFile(const Text& gbkPath) {
    if (gbkPath.empty()) return false;
    return unlink(nativePath(gbkPath).c_str()) == 0;
}

}  // namespace velnor
