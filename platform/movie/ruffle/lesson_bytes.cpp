#include "platform/movie/ruffle/lesson_bytes.h"

#include <algorithm>
#include <cctype>

#include "platform/files/native_path.h"
#include "platform/movie/swf_header.h"
#include "platform/net/http_get.h"

namespace velnor::engine {

bool isWebAddress(const Text& text) {
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        return text.size() > p.size() &&
               std::equal(p.begin(), p.end(), text.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return startsWith("http://") || startsWith("https://");
}

std::optional<ByteSet> readLocalLesson(const Text& gbkPath) {
    if (gbkPath.empty()) return std::nullopt;
    const std::filesystem::path path(nativePath(gbkPath));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return readFileBytes(path);
}

std::string displayName(const Text& text) { return isWebAddress(text) ? text : nativePath(text); }

void fetchWebLesson(const Text& address, std::function<void(ByteSet)> done) {
    httpGetAsync(address, kWebLessonTimeout, std::move(done));
}

}  // namespace velnor::engine
