#pragma once
// The handlers of the online services' windows: NoLessonsWindow, UpdateWindow, HelpWindow
// and the web links.
#include "app/program.h"
#include "platform/runtime/handler_registry.h"

namespace velnor {

void registerOnlineHandlers(HandlerRegistry& handlers, Program& program);

}  // namespace velnor
