#pragma once
// The movie area of the player windows: what the handlers may ask of an SWF player.
// One instance belongs to one movie unit of one window and lives as long as that window.
// All members are called on the GUI thread.
#include <functional>

#include "platform/runtime/types.h"

namespace velnor {

class MovieControl {
public:
    virtual ~MovieControl() = default;

    // Loads the movie at a local path (GBK, backslashes allowed) or a web address
    // in place of the current one and starts it. A file that is missing or not an
    // SWF loads nothing: totalFrames() then reads 0 and isPlaying() false.
    virtual void setMovie(const Text& pathOrAddress) = 0;
    virtual Text movie() const = 0;

    // true: the movie starts again at frame 1 after its last frame;
    // false: it holds on its last frame.
    virtual void setLoop(bool loop) = 0;
    virtual bool loop() const = 0;

    // Frame count of the loaded movie, 0 when none is loaded.
    virtual int totalFrames() const = 0;
    // Number of the frame now shown, counted from 1; 0 when no movie is loaded.
    virtual int currentFrame() const = 0;
    // False while halted by stop(), while the movie has halted itself, or when nothing is loaded.
    virtual bool isPlaying() const = 0;

    virtual void play() = 0;  // continue a halted movie
    virtual void stop() = 0;  // halt at the current frame

    // Placement of the movie area within the parent the control was made in, and its
    // visibility; the headless timeline ignores these, a drawing backend follows them.
    virtual void setGeometry(const Rect&) {}
    virtual void setVisible(bool) {}

    // Called on the GUI thread when the user double-clicks the movie area.
    void onDoubleClicked(std::function<void()> handler) { doubleClicked_ = std::move(handler); }

protected:
    void notifyDoubleClicked() {
        if (doubleClicked_) doubleClicked_();
    }

private:
    std::function<void()> doubleClicked_;
};

}  // namespace velnor
