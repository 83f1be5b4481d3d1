/*
 * Gives fixed names to events, unit kinds and property roles, and finds a unit of a window
 * description by its name.
 */
#include "platform/runtime/description.h"
#include "platform/runtime/property.h"
#include "platform/runtime/unit_kinds.h"

namespace velnor {

// The views point at string literals, so they stay valid for the whole program.
std::string_view eventName(Event e) {
    switch (e) {
        case Event::Created: return "created";
        case Event::MayClose: return "mayClose";
        case Event::FirstActivated: return "firstActivated";
        case Event::Clicked: return "clicked";
        case Event::Tick: return "tick";
        case Event::ItemDoubleClicked: return "itemDoubleClicked";
        case Event::LeftButtonDown: return "leftButtonDown";
        case Event::DoubleClicked: return "doubleClicked";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer.
    return "?";
}

// Unit kinds are named in lowercase words with spaces rather than the enumerator's spelling, e.g.
// EditBox gives "edit box" and Hyperlink gives "hyperlink box".
std::string_view unitKindName(UnitKind k) {
    switch (k) {
        case UnitKind::Window: return "window";
        case UnitKind::Label: return "label";
        case UnitKind::Button: return "button";
        case UnitKind::EditBox: return "edit box";
        case UnitKind::PictureBox: return "picture box";
        case UnitKind::GroupBox: return "group box";
        case UnitKind::Timer: return "timer";
        case UnitKind::ProgressBar: return "progress bar";
        case UnitKind::RadioButton: return "radio button";
        case UnitKind::ListBox: return "list box";
        case UnitKind::Hyperlink: return "hyperlink box";
        case UnitKind::TransparentLabel: return "transparent label";
        case UnitKind::GraphicButton: return "graphic button";
        case UnitKind::Movie: return "movie";
    }
    return "?";
}

// Role names keep the enumerator's camel case with a lowercase first letter, e.g. BackgroundMusic
// gives "backgroundMusic".
std::string_view roleName(Role r) {
    switch (r) {
        case Role::Left: return "left";
        case Role::Top: return "top";
        case Role::Width: return "width";
        case Role::Height: return "height";
        case Role::Visible: return "visible";
        case Role::Disabled: return "disabled";
        case Role::Caption: return "caption";
        case Role::BorderStyle: return "borderStyle";
        case Role::BackgroundMusic: return "backgroundMusic";
        case Role::StartPosition: return "startPosition";
        case Role::AlwaysOnTop: return "alwaysOnTop";
        case Role::Content: return "content";
        case Role::Interval: return "interval";
        case Role::Position: return "position";
        case Role::Checked: return "checked";
        case Role::CurrentSelection: return "currentSelection";
        case Role::TargetAddress: return "targetAddress";
        case Role::LinkOption: return "linkOption";
    }
    return "?";
}

// Scans the units in list order and returns the first one with that name, or null when none
// matches. The pointer points into `units` and stays valid only while that vector is neither
// resized nor destroyed.
const UnitDesc* WindowDesc::findUnit(const std::string& unitName) const {
    for (const UnitDesc& u : units)
        if (u.name == unitName) return &u;
    return nullptr;
}

}  // namespace velnor
