#pragma once
// Reading a web resource over HTTP(S). The only door to the HTTP library.
// Not <chrono>: its C++20 I/O part holds a literal with no GBK form, which code compiled
// with the GBK execution character set rejects; <thread> brings the durations.
#include <thread>
#include <atomic>
#include <string>

#include "platform/runtime/types.h"

namespace velnor {

// The whole body of a successful (2xx) answer to a GET of `url`; empty on any
// failure: no connection, a status that is not 2xx, a timeout, a scheme other
// than http/https, or a body above `maxBytes`. Redirects are followed (at most 5).
// `timeout` bounds the whole read, the name lookup included; the connection itself (lookup
// and all) must stand within 3 s.
// Blocks the calling thread; safe to call from any thread.
ByteSet httpGet(const std::string& url, std::chrono::milliseconds timeout,
                std::size_t maxBytes = 256u << 20);

// The same, and it gives up within about 20 ms once `cancelled` turns true (the
// result is then empty).
ByteSet httpGet(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBytes,
                const std::atomic<bool>& cancelled);

}  // namespace velnor
