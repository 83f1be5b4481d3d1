#pragma once
// Handlers are plain functions bound by name: a window description names the handler of
// each event, and each subsystem registers its handlers here under those names.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/property.h"

namespace velnor {

struct EventArgs {
    UnitRef source;  // the unit (or window) whose event it is
    int x = 0;       // mouse events only; no handler reads them
    int y = 0;
    int keys = 0;
};

using Handler = std::function<void(const EventArgs&)>;

class HandlerRegistry {
public:
    void add(const std::string& name, Handler handler);
    bool has(const std::string& name) const;
    // Calls the named handler; returns false when no handler has that name.
    bool call(const std::string& name, const EventArgs& args) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Handler> handlers_;
};

}  // namespace velnor
