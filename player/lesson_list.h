#pragma once
// PlayerWindow's lesson list: the display names of the lesson files in a folder.
#include "platform/runtime/runtime.h"

namespace velnor::player {

// Appends to `list` the display name (file name without its last 4 bytes, the ".swf") of
// every file directly in `folder` whose name matches "*.swf", as FileSearch lists them
// (sorted; the folder in every letter case), each item once whatever its case, leaving
// out a file that its item would not play (a.SWF beside a.swf).
// `folder` ends with a backslash. A missing folder, or one that is a file, adds nothing.
void scanLessonFolder(Runtime& rt, const UnitRef& list, const Text& folder);

}  // namespace velnor::player
