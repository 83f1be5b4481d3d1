/*
 * Looks up units by name and answers questions that walk a unit's chain of containers, following
 * `container` indices into `units` until one is -1: whether every unit on the chain is visible,
 * whether none is disabled, and where the unit lies in window coordinates.
 */
#include "platform/runtime/window_model.h"

namespace velnor {

Unit* Window::find(const std::string& unitName) {
    auto it = unitIndex.find(unitName);
    return it == unitIndex.end() ? nullptr : units[static_cast<size_t>(it->second)].get();
}

const Unit* Window::find(const std::string& unitName) const {
    auto it = unitIndex.find(unitName);
    return it == unitIndex.end() ? nullptr : units[static_cast<size_t>(it->second)].get();
}

bool Window::isShown(const Unit& unit) const {
    // Walks from the unit itself upward; a hidden unit anywhere on the chain decides false before
    // the top is reached.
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
    // Only left and top accumulate: a unit at (5,5) in a frame at (10,20) that sits in the window
    // gives (15,25), with width and height unchanged.
    for (int c = unit.container; c >= 0; c = units[static_cast<size_t>(c)]->container) {
        r.left += units[static_cast<size_t>(c)]->rect.left;
        r.top += units[static_cast<size_t>(c)]->rect.top;
    }
    return r;
}

}  // namespace velnor
