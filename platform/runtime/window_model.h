#pragma once
// The live state of an open window and its units. The runtime owns and changes it; backends
// read it to draw, and handlers reach it only through the runtime's operations.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/movie/movie_control.h"
#include "platform/runtime/description.h"
#include "platform/runtime/ports.h"

namespace velnor {

struct Unit {
    const UnitDesc* desc = nullptr;  // kind, name, container and stored settings
    int index = 0;                   // position in the description
    int container = -1;              // index of the container unit, -1 for the window

    Rect rect;
    bool visible = true;
    bool disabled = false;
    Text caption;
    Text content;
    int interval = 0;
    int position = 0;
    bool checked = false;
    std::vector<Text> items;
    int selection = -1;
    Text target;
    int linkOption = 0;

    std::unique_ptr<TimerHandle> timer;
    std::unique_ptr<MovieControl> movie;

    UnitKind kind() const { return desc->kind; }
    const std::string& name() const { return desc->name; }
};

enum class WindowState { Making, Open, Destroyed };

struct Window {
    const WindowDesc* desc = nullptr;
    WindowState state = WindowState::Making;
    Rect rect;
    bool visible = true;
    bool disabled = false;
    Text caption;
    int borderStyle = 2;
    int startPosition = 0;
    bool alwaysOnTop = false;
    ByteSet music;
    bool activatedOnce = false;

    std::vector<std::unique_ptr<Unit>> units;  // description order
    std::unordered_map<std::string, int> unitIndex;  // unit name -> position in `units`
    // Stacking per container (key -1: the window): unit indices, topmost first.
    std::map<int, std::vector<int>> stacking;

    std::unique_ptr<MusicTrack> musicTrack;

    const std::string& name() const { return desc->name; }
    Unit* find(const std::string& unitName);
    const Unit* find(const std::string& unitName) const;
    // Shown on screen: its own flag, every container's and the window's.
    bool isShown(const Unit&) const;
    // Takes input: shown and neither it, a container nor the window disabled.
    bool takesInput(const Unit&) const;
    // Position relative to the window's client area.
    Rect windowRect(const Unit&) const;
};

}  // namespace velnor
