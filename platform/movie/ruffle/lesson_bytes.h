#pragma once
// Getting a lesson's bytes: local files are read by the program, web addresses are
// fetched by the program (so a site without CORS headers still plays). Both block the
// calling thread and end early once `cancelled` turns true; the lesson loader runs
// them on worker threads.
// Not <chrono>: its C++20 I/O part holds a literal with no GBK form, which code compiled
// with the GBK execution character set rejects; <thread> brings the durations.
#include <thread>
#include <atomic>
#include <optional>
#include <string>

#include "platform/runtime/types.h"

namespace velnor::engine {

inline constexpr std::chrono::seconds kWebLessonTimeout{60};
// The most a lesson may hold: a web fetch that passes it ends and fails, and a lesson
// whose header declares more once uncompressed is not decompressed at all.
inline constexpr std::size_t kLessonMaxBytes = 128u << 20;

// http:// or https://, in any letter case.
bool isWebAddress(const Text& pathOrAddress);

// The file's bytes; nullopt when it cannot be read or the read was cancelled.
// `gbkPath` may use backslashes.
std::optional<ByteSet> readLocalLesson(const Text& gbkPath, const std::atomic<bool>& cancelled);

// The body of the answer; empty on failure, above kLessonMaxBytes, or once cancelled.
ByteSet fetchWebLesson(const Text& address, const std::atomic<bool>& cancelled);

// A GBK path cut at its last separator ('\\' or '/', never a GBK trail byte): the
// folder (empty when there is none; the root itself for a file right below it) and
// the file name.
struct LessonPathParts {
    Text folder;
    Text fileName;
    // The folder to look in: "." (the working folder) for a bare file name.
    Text folderOrWorking() const { return folder.empty() ? Text(".") : folder; }
};
LessonPathParts splitLessonPath(const Text& gbkPath);

// The UTF-8 name to show in messages: the native path, or the address as it is.
std::string displayName(const Text& pathOrAddress);

}  // namespace velnor::engine
