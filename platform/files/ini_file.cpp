#include "platform/files/ini_file.h"

#include <unistd.h>

#include "platform/files/ini_document.h"
#include "platform/files/native_path.h"
#include "platform/files/whole_file.h"

namespace velnor {

Text iniRead(const Text& gbkFile, const Text& section, const Text& key) {
    const FileContent file = readWholeFile(nativePath(gbkFile));
    if (file.outcome != ReadOutcome::read) return Text();
    return ini::findValue(file.bytes, section, key).value_or(Text());
}

bool iniWrite(const Text& gbkFile, const Text& section, const Text& key, const Text& value) {
    if (gbkFile.empty() || !ini::canStore(section, key, value)) return false;
    const std::string path = nativePath(gbkFile);
    const FileContent file = readWholeFile(path);
    // A file that exists but cannot be read must not be replaced by one holding only
    // the new value.
    if (file.outcome == ReadOutcome::failed) return false;
    // A read-only file stays as it is, although its folder would let it be replaced.
    if (file.outcome == ReadOutcome::read && ::access(path.c_str(), W_OK) != 0) return false;
    return replaceFileAtomically(path, ini::withValue(file.bytes, section, key, value));
}

}  // namespace velnor
