/*
 * Gets a lesson's bytes and cuts its path. Local files are read in chunks of at most one MiB, with
 * the cancel flag checked before each chunk. Reading stops at kSwfMaxBodyBytes + 8 bytes. Web
 * addresses go to httpGet with the lesson timeout and size bound. Paths are walked one GBK
 * character at a time, so a trail byte is not read as a separator.
 */
#include "platform/movie/ruffle/lesson_bytes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/files/native_path.h"
#include "platform/movie/swf_header.h"
#include "platform/net/http_get.h"
#include "platform/text/gbk_scan.h"

namespace velnor::engine {
namespace {

// Small enough that a cancelled read of a big lesson ends at once.
constexpr std::size_t kReadChunk = 1u << 20;

}  // namespace

bool isWebAddress(const Text& text) {
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        return text.size() > p.size() &&
               std::equal(p.begin(), p.end(), text.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return startsWith("http://") || startsWith("https://");
}

std::optional<ByteSet> readLocalLesson(const Text& gbkPath, const std::atomic<bool>& cancelled) {
    if (gbkPath.empty()) return std::nullopt;
    const std::filesystem::path path(nativePath(gbkPath));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // A lesson above what the header reader accepts is damaged anyway: read no further.
    const std::size_t limit = kSwfMaxBodyBytes + 8;
    ByteSet bytes;
    // Each pass grows the buffer by at most one chunk, reads into the new part, then shrinks it to
    // what gcount() says arrived; a short read ends the loop.
    while (in && bytes.size() < limit) {
        if (cancelled.load()) return std::nullopt;
        const std::size_t old = bytes.size();
        bytes.resize(old + std::min(kReadChunk, limit - old));
        in.read(reinterpret_cast<char*>(bytes.data() + old), static_cast<std::streamsize>(bytes.size() - old));
        bytes.resize(old + static_cast<std::size_t>(in.gcount()));
    }
    // Hitting the end of the file after a short read is a normal end; only bad() means the stream
    // failed.
    if (in.bad()) return std::nullopt;
    return bytes;
}

ByteSet fetchWebLesson(const Text& address, const std::atomic<bool>& cancelled) {
    return httpGet(address, kWebLessonTimeout, kLessonMaxBytes, cancelled);
}

LessonPathParts splitLessonPath(const Text& gbkPath) {
    std::size_t cut = Text::npos;
    for (std::size_t pos = 0; pos < gbkPath.size(); pos += gbkCharacterSize(gbkPath, pos))
        if (gbkPath[pos] == '\\' || gbkPath[pos] == '/') cut = pos;
    // With no separator the whole path is the file name; for "\\x.swf" the cut is at 0, so the
    // folder stays "\\".
    if (cut == Text::npos) return {Text(), gbkPath};
    // A file right below the root keeps the root ("\\" or "/") as its folder.
    return {gbkPath.substr(0, cut == 0 ? 1 : cut), gbkPath.substr(cut + 1)};
}

std::string displayName(const Text& text) { return isWebAddress(text) ? text : nativePath(text); }

}  // namespace velnor::engine
