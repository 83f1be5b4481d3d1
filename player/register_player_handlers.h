#pragma once
#include "app/program.h"
#include "platform/runtime/handler_registry.h"

namespace velnor::player {

// The handlers of both player windows, each twin pair bound to one routine.
void registerPlayerHandlers(HandlerRegistry& handlers, Program& program);

}  // namespace velnor::player
