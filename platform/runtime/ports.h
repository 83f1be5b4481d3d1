#pragma once
// What the runtime needs from a backend. The headless backend implements these with a
// virtual clock and scripted answers; the desktop backend with Qt. Everything here is
// called on the GUI thread, except EventLoop::post, which any thread may call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie/movie_control.h"
#include "platform/runtime/property.h"
#include "platform/runtime/types.h"

namespace velnor {

struct Window;
struct Unit;

// Draws the model. Every change of the model is told here after it is made.
class View {
public:
    virtual ~View() = default;
    virtual void windowMade(const Window&) = 0;       // all units exist; before `created`
    virtual void windowShown(const Window&) = 0;      // after `created`: show and activate it
    virtual void windowDestroyed(const Window&) = 0;  // drop every reference to it now
    virtual void propertyChanged(const Window&, const Unit* unit, Role) = 0;  // unit null: the window
    virtual void unitRaised(const Window&, const Unit&) = 0;
    // The open windows in the order the screen must stack them, topmost first; told when a
    // window shows and when one's visibility or always-on-top setting changes. (Input to
    // windows under one that blocks them is refused by the runtime itself.)
    virtual void windowsRestacked(const std::vector<const Window*>& topFirst) = 0;
    virtual void listItemsChanged(const Window&, const Unit&) = 0;
    virtual void iconChanged(const Window&, const ByteSet& iconFile) = 0;
};

// A running timer; destroying the handle stops it at once.
class TimerHandle {
public:
    virtual ~TimerHandle() = default;
};

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Milliseconds since an arbitrary start, 32 bits, wrapping.
    virtual std::uint32_t tickCount() = 0;
    // Calls `tick` every interval, the first time one interval from now.
    virtual std::unique_ptr<TimerHandle> startTimer(int intervalMs, std::function<void()> tick) = 0;
    // Thread-safe: runs `task` on the GUI thread from the loop.
    virtual void post(std::function<void()> task) = 0;
    // Delivers events until `finished` returns true (checked after each event).
    virtual void run(const std::function<bool()>& finished) = 0;
    // Wakes a running loop so that it checks `finished` again.
    virtual void wake() = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal message box; flags 0 (OK) or 289 (OK, Cancel, question icon, Cancel default).
    // Returns the 0-based index of the pressed button.
    virtual int messageBox(const Text& text, int flags) = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual Size screenSize() = 0;
    virtual void openUrl(const Text& address) = 0;  // in the default browser
};

// Background music of a window; destroying the handle stops it at once.
class MusicTrack {
public:
    virtual ~MusicTrack() = default;
};

class Music {
public:
    virtual ~Music() = default;
    // Plays a Standard MIDI File from memory, looping.
    virtual std::unique_ptr<MusicTrack> play(const ByteSet& midiFile) = 0;
};

class MovieFactory {
public:
    virtual ~MovieFactory() = default;
    // Called after View::windowMade for each movie unit of the window.
    virtual std::unique_ptr<MovieControl> createMovie(const Window&, const Unit&) = 0;
};

// The art: pictures, pointers, icon and music, by resource name.
class Resources {
public:
    virtual ~Resources() = default;
    virtual ByteSet load(const std::string& name) = 0;  // empty when missing
};

struct Platform {
    View& view;
    EventLoop& loop;
    Dialogs& dialogs;
    Desktop& desktop;
    Music& music;
    MovieFactory& movies;
    Resources& resources;
};

}  // namespace velnor
