#include "platform/net/http_get.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace velnor {
namespace {

constexpr std::chrono::milliseconds kConnectTimeout{3000};

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// How long one wait for the network may last before a cancel is looked at.
constexpr int kCancelCheckMs = 20;

struct BodySink {
    ByteSet bytes;
    std::size_t maxBytes;
    bool overflow = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t n = size * count;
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
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return {};
    CURLM* multi = curl_multi_init();
    if (!multi) {
        curl_easy_cleanup(curl);
        return {};
    }
    BodySink sink{{}, maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only web addresses: a lesson address must never read local files or other schemes.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // A host that does not answer at all is given up early, whatever the overall limit.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(timeout, kConnectTimeout).count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM: we run on worker threads
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    // The multi interface with a short wait, so that a cancel is seen within one wait
    // even while the server sends nothing.
    curl_multi_add_handle(multi, curl);
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0 && !cancelled.load()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running > 0) curl_multi_poll(multi, nullptr, 0, kCancelCheckMs, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    const bool finished = running == 0 && !cancelled.load();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, curl);
    curl_easy_cleanup(curl);
    curl_multi_cleanup(multi);
    if (!finished || result != CURLE_OK || sink.overflow || status < 200 || status > 299) return {};
    return std::move(sink.bytes);
}

ByteSet httpGet(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBytes) {
    static const std::atomic<bool> never{false};
    return httpGet(url, timeout, maxBytes, never);
}

}  // namespace velnor
