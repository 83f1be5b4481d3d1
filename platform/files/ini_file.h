#pragma once
// The settings file: values by section and key in a GBK INI file named by a GBK path.
// See ini_document.h for the accepted layout.
#include "platform/runtime/types.h"

namespace velnor {

// The value of `key` in `section`; "" when the file, the section or the key is missing
// or the file cannot be read.
Text iniRead(const Text& gbkFile, const Text& section, const Text& key);

// Sets `key` in `section` to `value`, which then reads back unchanged (blanks and quotes
// included). Everything else in the file stays byte for byte. A missing file is created
// (not its folder). The file is replaced atomically: a crash leaves the old or the new
// content, never a mix. False, with the file untouched, when the file exists but cannot
// be read, when it is read-only or cannot be written, or when the names or the value
// cannot be stored (see ini::canStore: e.g. a line break in the value).
bool iniWrite(const Text& gbkFile, const Text& section, const Text& key, const Text& value);

}  // namespace velnor
