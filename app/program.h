#pragma once
// What every handler works with: the runtime (windows, units and services) and the
// program-wide state.
#include "app/program_state.h"
#include "platform/runtime/runtime.h"

namespace velnor {

struct Program {
    Runtime& rt;
    ProgramState state;
};

}  // namespace velnor
