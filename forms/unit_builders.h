#pragma once
// Small builders that keep the description tables readable: one line per unit.
#include <string>

#include "platform/runtime/description.h"

namespace velnor::forms {

inline UnitDesc unit(UnitKind kind, std::string name, Rect rect, std::string container = {}) {
    UnitDesc d;
    d.kind = kind;
    d.name = std::move(name);
    d.rect = rect;
    d.container = std::move(container);
    // Buttons, edit boxes, radio buttons, list boxes and movie units take the focus with Tab.
    d.tabStop = kind == UnitKind::Button || kind == UnitKind::EditBox || kind == UnitKind::RadioButton ||
                kind == UnitKind::ListBox || kind == UnitKind::Movie;
    if (kind == UnitKind::Timer) d.visible = false;
    return d;
}

inline UnitDesc& on(UnitDesc& d, Event event, std::string handler) {
    d.handlers[event] = std::move(handler);
    return d;
}

}  // namespace velnor::forms
