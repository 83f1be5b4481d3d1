/*
 * Fetches a URL's body into memory: httpGet sets limits and a BodySink on a handle from
 * openWebRead, runs it through runWebRead, and returns the body only when every check passes.
 */
#include "platform/net/http_get.h"

#include <algorithm>

#include "platform/net/web_read.h"

namespace velnor {
namespace {

// Bounds only the connection phase: a 10 s read must still connect within 3 s, and a 1 s read
// within 1 s.
constexpr std::chrono::milliseconds kConnectTimeout{3000};

struct BodySink {
    ByteSet bytes;
    std::size_t maxBytes;
    bool overflow = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never exceeds maxBytes: with 90 of 100 bytes held, a
    // 20-byte chunk sets overflow.
    if (sink->bytes.size() + n > sink->maxBytes) {
        sink->overflow = true;
        return 0;  // makes curl abort the transfer
    }
    sink->bytes.insert(sink->bytes.end(), data, data + n);
    return n;
}

}  // namespace

ByteSet httpGet(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBytes,
                const std::atomic<bool>& cancelled) {
    const net::WebHandle handle = net::openWebRead(url);
    CURL* curl = handle.get();
    if (!curl) return {};
    BodySink sink{{}, maxBytes};
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // A host that does not answer at all is given up early, whatever the overall limit.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(timeout, kConnectTimeout).count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const net::WebReadEnd end = net::runWebRead(curl, cancelled);
    // A read with no response leaves status 0, which also fails the range test.
    if (end.cancelled || end.result != CURLE_OK || sink.overflow || end.status < 200 || end.status > 299) return {};
    return std::move(sink.bytes);
}

ByteSet httpGet(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBytes) {
    // Static, so the reference stays valid for the whole read.
    static const std::atomic<bool> never{false};
    return httpGet(url, timeout, maxBytes, never);
}

}  // namespace velnor
