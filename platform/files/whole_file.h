#pragma once
// Whole-file reading and crash-safe replacement, for small files that are rewritten as a
// whole (the settings file). Paths are native (see nativePath).
#include <optional>
#include <string>
#include <string_view>

namespace velnor {

enum class ReadOutcome { read, missing, failed };

struct FileContent {
    ReadOutcome outcome = ReadOutcome::failed;
    std::string bytes;  // the content when read
};

// Reads a plain file. `missing` only when nothing exists at the path; a folder, a device,
// a pipe or an unreadable file is `failed` (and is never opened for a blocking read).
FileContent readWholeFile(const std::string& path);

// Replaces the file at `path` with `bytes` so that a crash at any moment leaves either the
// old or the new content: a temporary file in the same folder is written, flushed to
// disk and renamed over the original, then the folder is flushed. A symbolic link is
// followed and its target replaced. The original's permission bits are kept; a new file
// gets 0666 less the umask. On failure the original is untouched, the temporary file is
// removed, and the result is false. The folder must exist.
bool replaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace velnor
