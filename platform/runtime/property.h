#pragma once
// The property roles by which handlers read and write units, and the values they carry.
#include <string>
#include <variant>

#include "platform/runtime/types.h"

namespace velnor {

enum class Role {
    Left, Top, Width, Height,  // int, pixels; a unit's relative to its container
    Visible, Disabled,         // bool
    Caption,                   // text: window title, label text, hyperlink caption
    BorderStyle,               // window, int: 0 none, 2 frame with a title bar
    BackgroundMusic,           // window, ByteSet; empty stops the music
    StartPosition,             // window, int: writing it places the window at once
    AlwaysOnTop,               // window, bool
    Content,                   // edit box, text
    Interval,                  // timer, int ms; positive starts anew, 0 stops
    Position,                  // progress bar, int, held within minimum..maximum
    Checked,                   // radio button, bool; checking one clears its group
    CurrentSelection,          // list box, int, -1 for none
    TargetAddress,             // hyperlink box, text
    LinkOption,                // hyperlink box, int
};

using PropertyValue = std::variant<int, bool, Text, ByteSet>;

// A unit addressed by its window and its name; an empty unit name addresses the window.
struct UnitRef {
    std::string window;
    std::string unit;
    friend bool operator==(const UnitRef&, const UnitRef&) = default;
};

std::string_view roleName(Role);

}  // namespace velnor
