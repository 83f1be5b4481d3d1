#pragma once
// The one place where the logic's paths become file-system names. The logic writes paths
// as GBK texts with backslashes (program folder + "\\fne\\peizi.ini").
#include <string>

#include "platform/runtime/types.h"

namespace velnor {

// UTF-8 file-system path of a GBK path: converted first, so that a backslash that is the
// trail byte of a Chinese character is not taken for a separator, then every backslash
// becomes '/'. Bytes that are not GBK become U+FFFD.
std::string nativePath(const Text& gbkPath);

}  // namespace velnor
