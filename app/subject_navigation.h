#pragma once
#include "app/program.h"
#include "platform/runtime/handler_registry.h"

namespace velnor {

// The fifteen subject buttons: one routine, bound with each subject's folder.
void registerSubjectNavigation(HandlerRegistry& handlers, Program& program);

}  // namespace velnor
