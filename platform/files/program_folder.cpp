/*
 * Reports the executable's folder as GBK text, or a folder installed in its place by
 * overrideProgramFolder. The executable's folder is read once from /proc/self/exe, cut at its last
 * '/', converted to GBK and cached. The replacement is guarded by a mutex, so both public calls
 * may come from different threads.
 */
#include "platform/files/program_folder.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/text/code_pages.h"
#include "platform/text/utf8_decode.h"

namespace velnor {
namespace {

// Guards overriddenFolder; programFolder and overrideProgramFolder both take it.
std::mutex overrideMutex;
std::optional<Text> overriddenFolder;

std::string executableFolderNative() {
    std::string buffer(4096, '\0');
    while (true) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return ".";  // no /proc: the current folder is the best guess
        // readlink writes no terminator and silently truncates, so a result that fills the buffer
        // may be cut. Example: a 5000-byte path returns 4096, the buffer grows to 8192 and the
        // read repeats.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.rfind('/');
    // "/opt/app/prog" gives "/opt/app"; "/prog" gives "", the root form.
    return slash == std::string::npos ? std::string(".") : buffer.substr(0, slash);
}

// GBK form with '?' for each character that has none.
Text toGbkMarkingUnmappable(const std::string& utf8) {
    Text out;
    for (char32_t codePoint : decodeUtf8(utf8)) {
        const std::optional<Text> gbk = utf8ToGbk(encodeUtf8(codePoint));
        // A code point equal to replacementCharacter is written as '?' even when GBK has a form
        // for it.
        out += (gbk && codePoint != replacementCharacter) ? *gbk : Text("?");
    }
    return out;
}

Text executableFolder() {
    // A function-local static, so the lookup and any stderr message happen only on the first call.
    static const Text folder = [] {
        const std::string native = executableFolderNative();
        if (std::optional<Text> gbk = utf8ToGbk(native)) return *gbk;
        std::fprintf(stderr, "The program folder %s has characters without a GBK form; "
                             "its files cannot be reached.\n", native.c_str());
        return toGbkMarkingUnmappable(native);
    }();
    return folder;
}

}  // namespace

Text programFolder() {
    {
        std::lock_guard lock(overrideMutex);
        // The override is returned as a copy while the lock is held, so the caller keeps nothing
        // that a later override could change.
        if (overriddenFolder) return *overriddenFolder;
    }
    return executableFolder();
}

void overrideProgramFolder(std::optional<Text> folder) {
    std::lock_guard lock(overrideMutex);
    overriddenFolder = std::move(folder);
}

}  // namespace velnor
