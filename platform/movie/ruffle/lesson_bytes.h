#pragma once
// Getting a lesson's bytes: local files are read by the program, web addresses are
// fetched by the program (so a site without CORS headers still plays).
// Not <chrono>: its C++20 I/O part holds a literal with no GBK form, which code compiled
// with the GBK execution character set rejects; <thread> brings the durations.
#include <thread>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/types.h"

namespace velnor::engine {

inline constexpr std::chrono::seconds kWebLessonTimeout{60};

// http:// or https://, in any letter case.
bool isWebAddress(const Text& pathOrAddress);

// The file's bytes; nullopt when it cannot be read. `gbkPath` may use backslashes.
std::optional<ByteSet> readLocalLesson(const Text& gbkPath);

// The UTF-8 name to show in messages: the native path, or the address as it is.
std::string displayName(const Text& pathOrAddress);

// Fetches on a worker thread and calls `done` there with the body (empty on failure).
void fetchWebLesson(const Text& address, std::function<void(ByteSet)> done);

}  // namespace velnor::engine
