#pragma once
// Starting outside programs (the update program, the companion program).
#include <vector>

#include "platform/runtime/types.h"

namespace velnor {

// Starts the program at `programPath` (a GBK path, see nativePath) with the arguments
// (GBK texts, handed over in UTF-8) and does not wait for it. The program is executed
// directly, never through a shell, so the arguments arrive exactly as given. True when
// the program was started; false when it does not exist or cannot be executed. The
// child is reaped by a detached thread; SIGCHLD handling is left alone.
bool runProgram(const Text& programPath, const std::vector<Text>& args = {});

}  // namespace velnor
