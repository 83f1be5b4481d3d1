#pragma once
// Window descriptions: a window's own settings and its fixed, ordered list of units.
// Units listed earlier lie above units listed later in the same container.
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/style.h"
#include "platform/runtime/types.h"
#include "platform/runtime/unit_kinds.h"

namespace velnor {

// Event -> name of the handler bound to it (resolved through the HandlerRegistry).
using HandlerBindings = std::map<Event, std::string>;

struct UnitDesc {
    std::string name;        // unique within its window (GBK)
    UnitKind kind = UnitKind::Label;
    std::string container;   // empty: the window; else a group box or picture box of the window
    Rect rect;               // relative to the container
    bool visible = true;
    bool tabStop = false;
    Pointer pointer = Pointer::Default;
    HandlerBindings handlers;

    // Settings of the kinds; each kind reads the ones that belong to it.
    Color textColor;
    Color backColor;
    Font font;
    Text caption;
    std::string picture;     // art resource name, empty for none
    int alignment = 0;       // 0 left, 1 centred, 2 right
    bool wordWrap = false;
    Text content;            // edit box
    int maxLength = 0;       // edit box, 0: none
    EditMode editMode = EditMode::Normal;
    bool multiLine = false;  // edit box with a vertical scroll bar
    int displayMode = 0;     // picture box: 0 own size, 1 stretched, 2 fit
    int interval = 0;        // timer, ms; 0 stopped
    int minimum = 0;         // progress bar
    int maximum = 100;
    int position = 0;
    std::vector<Text> items; // list box
    int selection = -1;
    Text target;             // hyperlink box
};

struct WindowDesc {
    std::string name;        // e.g. "MainWindow"
    Rect rect;               // stored place and size on the screen
    int borderStyle = 2;     // 0 none, 2 frame with a title bar
    int startPosition = 0;   // 0 stored place, 1 centred, 3 maximised
    Text caption;
    bool alwaysOnTop = false;
    Color backColor;
    std::string picture;     // art resource names
    std::string music;
    std::string icon;        // the window's own icon; none when empty
    Pointer pointer = Pointer::Default;
    // A close asked for by the user or the system (Alt+F4, the window manager) is ignored:
    // the window ends only through its own handlers.
    bool ignoresCloseRequests = false;
    // While the window exists it lies above every other window of the program, and only it
    // takes input: the other windows take no clicks, typing or close requests until it ends.
    bool blocksOtherWindows = false;
    std::string focusOnOpen;  // unit that has the keyboard focus when the window shows
    std::string enterPresses; // button that the Enter key clicks, wherever the focus is
    HandlerBindings handlers;
    std::vector<UnitDesc> units;

    const UnitDesc* findUnit(const std::string& unitName) const;
};

}  // namespace velnor
