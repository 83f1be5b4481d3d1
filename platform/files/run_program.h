#pragma once
// Starting outside programs (the update program, the companion program).
#include <string>
#include <vector>

#include "platform/runtime/types.h"

namespace velnor {

// Starts the program at `programPath` (a GBK path, see nativePath) with the arguments
// (GBK texts, handed over in UTF-8) and does not wait for it. The program is executed
// directly, never through a shell, so the arguments arrive exactly as given. True when
// the program was started; false when it does not exist or cannot be executed. The
// child is reaped by a detached thread; SIGCHLD handling is left alone.
bool runProgram(const Text& programPath, const std::vector<Text>& args = {});
// The same for the program file open at `descriptor` (for reading only; a file open for
// writing anywhere cannot be executed), without arguments: what runs is that file, not
// whatever a name may point to by then. `shownName` becomes the program's argv[0].
bool runOpenedProgram(int descriptor, const std::string& shownName);

}  // namespace velnor
