#pragma once
// Existence and removal of files named by GBK paths.
#include "platform/runtime/types.h"

namespace velnor {

// True when the path names an existing file or folder (symbolic links followed).
bool fileExists(const Text& gbkPath);

// Removes a file (not a folder); true when it was removed.
bool deleteFile(const Text& gbkPath);

}  // namespace velnor
