#include "platform/download/curl_fetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace velnor::download {
namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct FetchState {
    CURL* curl;
    const std::atomic<bool>& cancel;
    const std::function<void(std::int64_t)>& begun;
    const std::function<bool(const char*, std::size_t)>& sink;
    bool hasBegun = false;
    bool sinkFailed = false;

    void begin() {
        if (hasBegun) return;
        hasBegun = true;
        curl_off_t announced = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        begun(announced);
    }
};

size_t takeBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<FetchState*>(user);
    const size_t n = size * count;
    state->begin();
    if (!state->sink(data, n)) {
        state->sinkFailed = true;
        return 0;  // makes curl abort the transfer
    }
    return n;
}

// Called by curl at least once a second, also while nothing arrives: the place to stop.
int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<FetchState*>(user)->cancel.load() ? 1 : 0;
}

}  // namespace

FetchOutcome fetch(const FetchOptions& options, const std::atomic<bool>& cancel,
                   const std::function<void(std::int64_t)>& begun,
                   const std::function<bool(const char*, std::size_t)>& sink) {
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return FetchOutcome::Failed;
    FetchState state{curl, cancel, begun, sink};
    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM: this is a worker thread
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, options.stallSeconds));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, std::clamp(options.bufferBytes, 1024L, long{CURL_MAX_READ_SIZE}));
    if (options.resumeFrom > 0) curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t{options.resumeFrom});
    if (!options.referer.empty()) curl_easy_setopt(curl, CURLOPT_REFERER, options.referer.c_str());
    // An empty proxy switches off the proxy variables of the environment as well.
    curl_easy_setopt(curl, CURLOPT_PROXY, options.proxy.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK) state.begin();  // an empty body still begins and ends
    curl_easy_cleanup(curl);
    if (cancel.load()) return FetchOutcome::Cancelled;
    if (result != CURLE_OK || state.sinkFailed) return FetchOutcome::Failed;
    return FetchOutcome::Complete;
}

}  // namespace velnor::download
