#pragma once
#include "app/program.h"
#include "platform/runtime/handler_registry.h"

namespace velnor {

// The parental panel's, the usage clock's, the study-time timer's and LockWindow's handlers.
void registerParentalHandlers(HandlerRegistry& handlers, Program& program);

}  // namespace velnor
