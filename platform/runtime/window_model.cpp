#include "platform/runtime/window_model.h"

namespace velnor {

Unit* Window::find(const std::string& unitName) {
    for (auto& u : units)
        if (u->name() == unitName) return u.get();
    return nullptr;
}

const Unit* Window::find(const std::string& unitName) const {
    for (auto& u : units)
        if (u->name() == unitName) return u.get();
    return nullptr;
}

bool Window::isShown(const Unit& unit) const {
    for (const Unit* u = &unit;; u = units[static_cast<size_t>(u->container)].get()) {
        if (!u->visible) return false;
        if (u->container < 0) return true;
    }
}

bool Window::takesInput(const Unit& unit) const {
    if (!isShown(unit)) return false;
    for (const Unit* u = &unit;; u = units[static_cast<size_t>(u->container)].get()) {
        if (u->disabled) return false;
        if (u->container < 0) return true;
    }
}

Rect Window::windowRect(const Unit& unit) const {
    Rect r = unit.rect;
    for (int c = unit.container; c >= 0; c = units[static_cast<size_t>(c)]->container) {
        r.left += units[static_cast<size_t>(c)]->rect.left;
        r.top += units[static_cast<size_t>(c)]->rect.top;
    }
    return r;
}

}  // namespace velnor
