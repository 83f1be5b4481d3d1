/*
 * Runs one download over a libcurl handle from net::openWebRead. It sets the time-outs, buffer
 * size, resume point, referer and proxy, installs takeBody as the write callback and lets
 * net::runWebRead drive the transfer with the cancel flag. FetchState carries the callbacks into
 * takeBody and records whether begun has run and whether the sink refused data, so a sink failure
 * counts as Failed even though curl saw only a write error.
 */
#include "platform/download/curl_fetch.h"

#include <algorithm>

#include "platform/net/web_read.h"

namespace velnor::download {
namespace {

struct FetchState {
    CURL* curl;
    // These are references to the caller's callbacks, and the state lives only while fetch runs.
    const std::function<void(std::int64_t)>& begun;
    const std::function<bool(const char*, std::size_t)>& sink;
    bool hasBegun = false;
    bool sinkFailed = false;

    void begin() {
        if (hasBegun) return;
        hasBegun = true;
        // The value stays -1 when curl knows no length, which begun takes to mean unknown.
        curl_off_t announced = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        begun(announced);
    }
};

size_t takeBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<FetchState*>(user);
    const size_t n = size * count;
    // begin runs before the first call to sink, so begun sees the announced size before any bytes.
    state->begin();
    if (!state->sink(data, n)) {
        state->sinkFailed = true;
        return 0;  // makes curl abort the transfer
    }
    return n;
}

}  // namespace

FetchOutcome fetch(const FetchOptions& options, const std::atomic<bool>& cancel,
                   const std::function<void(std::int64_t)>& begun,
                   const std::function<bool(const char*, std::size_t)>& sink) {
    const net::WebHandle handle = net::openWebRead(options.url);
    CURL* curl = handle.get();
    if (!curl) return FetchOutcome::Failed;
    FetchState state{curl, begun, sink};
    // Zero or negative settings become 1, so the connect time-out and the stall window are never
    // turned off.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, options.stallSeconds));
    // The buffer size is held between 1024 bytes and CURL_MAX_READ_SIZE, so a setting of 512
    // becomes 1024.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, std::clamp(options.bufferBytes, 1024L, long{CURL_MAX_READ_SIZE}));
    // A resume offset is sent only when it is positive; 0 fetches from the start.
    if (options.resumeFrom > 0) curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t{options.resumeFrom});
    if (!options.referer.empty()) curl_easy_setopt(curl, CURLOPT_REFERER, options.referer.c_str());
    // Without a proxy of its own the fetch follows the environment's, as every read does.
    if (!options.proxy.empty()) curl_easy_setopt(curl, CURLOPT_PROXY, options.proxy.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    const net::WebReadEnd end = net::runWebRead(curl, cancel);
    // Cancellation is tested first, so a cancelled fetch reports Cancelled even when curl also
    // ended with an error.
    if (end.cancelled) return FetchOutcome::Cancelled;
    if (end.result != CURLE_OK || state.sinkFailed) return FetchOutcome::Failed;
    state.begin();  // an empty body still begins and ends
    return FetchOutcome::Complete;
}

}  // namespace velnor::download
