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
// page). The folder is all of its twins (nativePaths: the folders whose names differ
// only in letter case or code page, which Windows would have made one folder): a file
// is found in whichever holds it. nullopt when it names no regular file there, or
// anything outside every twin: a ".." part, a link that leads out, an unreadable name.
std::optional<std::filesystem::path> fileInsideLessonFolder(const Text& gbkRoot, const QByteArray& encodedPath);

// The address, relative to its folder's, under which a lesson file named `gbkFileName`
// is served: its UTF-8 name, percent-encoded, which fileInsideLessonFolder reads back.
QByteArray lessonFileRequest(const Text& gbkFileName);

// True when the folder `gbkFolder` ("" for the working folder), in any of its twins, is
// the program's `fne` folder (in any letter case) or holds it (the program folder, or a
// link to either), or cannot be resolved: a movie there is served alone and never its
// folder, since `fne` holds the settings file with the parental password and the
// programs the program starts.
bool holdsProgramFiles(const Text& gbkFolder);

}  // namespace velnor::engine
