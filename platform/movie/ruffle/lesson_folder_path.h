#pragma once
// Which file of a lesson's folder a request names. A lesson asks for its own files by
// addresses relative to its own; the loopback server hands the request path below the
// folder's address here and serves only what comes back.
#include <filesystem>
#include <optional>

#include <QByteArray>

#include "platform/runtime/types.h"

namespace velnor::engine {

// The file that `encodedPath` (percent-encoded; UTF-8 or raw GBK bytes once decoded;
// '/' or '\\' between names) names inside the folder `gbkRoot` (a GBK path as the
// logic writes it), found with the file-name rule of nativePath (letter case, code
// page). nullopt when it names no regular file there, or anything outside the
// folder: a ".." part, a link that leads out, an unreadable name.
std::optional<std::filesystem::path> fileInsideLessonFolder(const Text& gbkRoot, const QByteArray& encodedPath);

// True when the folder `gbkFolder` ("" for the working folder) is the program's `fne`
// folder or holds it (the program folder, or a link to either), or cannot be
// resolved: a movie there is served alone and never its folder, since `fne` holds the
// settings file with the parental password and the programs the program starts.
bool holdsProgramFiles(const Text& gbkFolder);

}  // namespace velnor::engine
