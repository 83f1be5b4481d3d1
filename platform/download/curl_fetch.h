#pragma once
// One HTTP(S) GET on libcurl for the transfer worker, streamed to a sink and stoppable
// from another thread, on the rules of platform/net/web_read.h.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace velnor::download {

struct FetchOptions {
    std::string url;
    long connectTimeoutMs = 20000;
    long stallSeconds = 20;  // fails when fewer than 1 byte/s arrive for this long
    long bufferBytes = 20480;
    std::int64_t resumeFrom = 0;
    std::string referer;
    std::string proxy;  // empty: the proxy the environment names, if any
};

enum class FetchOutcome { Complete, Failed, Cancelled };

// `begun` runs once, before the first body byte is handed on (or at the end of an empty
// body), with the size the server announced (-1 when unknown). `sink` takes each run of
// body bytes and returns false to fail the fetch. A status other than 2xx fails it before
// anything is handed on.
FetchOutcome fetch(const FetchOptions& options, const std::atomic<bool>& cancel,
                   const std::function<void(std::int64_t announcedBytes)>& begun,
                   const std::function<bool(const char* data, std::size_t size)>& sink);

}  // namespace velnor::download
