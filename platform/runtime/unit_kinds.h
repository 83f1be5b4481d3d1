#pragma once
// The kinds of units a window is made of, their events, mouse pointers and input modes.
#include <string_view>

namespace velnor {

enum class UnitKind {
    Window,
    Label,
    Button,
    EditBox,
    PictureBox,
    GroupBox,
    Timer,
    ProgressBar,
    RadioButton,
    ListBox,
    Hyperlink,
    TransparentLabel,
    GraphicButton,
    Movie,
};

// Containers hold other units; their units move, hide and clip with them.
constexpr bool isContainerKind(UnitKind kind) {
    return kind == UnitKind::GroupBox || kind == UnitKind::PictureBox;
}

enum class Event {
    Created,          // window: once, after its units exist, before it is shown
    MayClose,         // window: the user or the system asks to close it
    FirstActivated,   // window: it becomes the active window for the first time
    Clicked,          // button, radio button, graphic button
    Tick,             // timer
    ItemDoubleClicked,  // list box; the item is the current selection
    LeftButtonDown,   // any unit; bound on hyperlinks
    DoubleClicked,    // any unit; bound on the movie units
};

enum class Pointer {
    Default,
    Hand,
    Logo,        // 48 x 48 family logo
    Girl,        // 48 x 48 girl in a pink hat
    Teacher,     // 96 x 96 teacher pointing to the side
    LargeLogo,   // 96 x 96 family logo
};

enum class EditMode { Normal, ReadOnly, Password, Integer };

std::string_view eventName(Event);
std::string_view unitKindName(UnitKind);

}  // namespace velnor
