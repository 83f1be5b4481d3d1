#pragma once
// The study-time limit: PlayerWindow's 时钟2 counts down the minutes of the panel's box;
// when it fires the screen locks.
#include "app/program.h"

namespace velnor {

void onStudyTimeUp(Program& program);

// The sibling program started when the study time is up, relative to the program folder.
inline constexpr const char* kSiblingProgram = "\\fne\\tamsivekorlin.exe";

}  // namespace velnor
