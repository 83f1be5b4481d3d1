/*
 * Stores handlers by name in an ordered map: add replaces any handler already under that name,
 * call runs a copy of the one found, and names lists every name in ascending order.
 */
#include "platform/runtime/handler_registry.h"

namespace velnor {

void HandlerRegistry::add(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }

bool HandlerRegistry::has(const std::string& name) const { return handlers_.count(name) != 0; }

bool HandlerRegistry::call(const std::string& name, const EventArgs& args) const {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    // A copy: the handler may replace registrations while it runs.
    Handler handler = it->second;
    handler(args);
    return true;
}

std::vector<std::string> HandlerRegistry::names() const {
    std::vector<std::string> result;
    for (auto& [name, handler] : handlers_) result.push_back(name);
    return result;
}

}  // namespace velnor
