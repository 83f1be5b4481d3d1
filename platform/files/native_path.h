#pragma once
// The one place where the logic's paths become file-system names. The logic writes paths
// as GBK texts with backslashes (program folder + "\\velnor\\sz\\" + lesson + ".swf"); the
// files come from packages made on a case-insensitive file system, often unpacked with
// names in raw GBK bytes. Every file access of the system goes through nativePath.
#include <string>
#include <vector>

#include "platform/runtime/types.h"

namespace velnor {

// The file-system path of a GBK path. Contract (callers may rely on every point):
//
// - Parts: the path is split at '\\' and '/' characters, found character by character,
//   so a backslash that is the trail byte of a Chinese character is not a separator.
//   Empty parts, "." and ".." are kept as they stand; nothing is normalised and no part
//   is checked against a containment rule: a caller that must keep a path inside a
//   folder checks the result itself (e.g. after realpath).
// - As written: each part becomes its UTF-8 form (bytes that are not GBK become U+FFFD)
//   and the parts are joined with '/'. When something exists at that path (lstat: a
//   dangling symbolic link counts), that path is the result: an exact match always wins.
// - Otherwise each part in turn, from the first, is looked up in the folder reached so
//   far ("." for a relative path): spelt as written when that exists, else the entries
//   that FolderNames::candidates gives (folder_names.h): a name that the logic names the
//   same (raw GBK bytes), else one that differs only in the case of ASCII letters, ties
//   to the smallest raw bytes. When a choice leads nowhere (velnor/sz holds no a.swf),
//   the next choice of that part is tried (VELNOR/SZ/a.swf), last part first: the result
//   is the first path, in this order, that exists, so the same path always gives the
//   same file and an exact match wins wherever it exists.
// - When no spelling exists, each part takes its first choice as far as one exists and
//   the rest stays as written: the result then names nothing, so a read reports a
//   missing file and a new file (the settings file) is made in the folder that was found.
// - The result is raw file-system bytes for POSIX calls and std::filesystem::path. It is
//   valid UTF-8 unless a raw-GBK name was matched: decode it for display with care
//   (e.g. QFile::decodeName), never by assuming UTF-8.
// - The empty text gives "". Folders are read only when the path as written does not
//   exist, so the common case costs one lstat.
std::string nativePath(const Text& gbkPath);

// Every existing file-system path that the rule may give `gbkPath`, in the order in which
// nativePath tries them (so the first is nativePath's result when any exists): the
// folders a case-insensitive file system would have merged into one. Empty when none.
std::vector<std::string> nativePaths(const Text& gbkPath);

}  // namespace velnor
