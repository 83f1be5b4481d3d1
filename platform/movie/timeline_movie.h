#pragma once
// The movie area of the headless backend: no drawing, only the timeline. It knows the
// loaded movie's frame count, frame rate and the frames on which the movie halts
// itself (from the SWF header reader) and works out the frame now shown from a
// virtual clock. Nothing happens per tick: every question computes the answer from
// the time elapsed since the last change, exactly and deterministically.
//
// Frames count from 1 (as MovieControl says): a freshly loaded movie shows frame 1,
// its last frame is totalFrames(); currentFrame() is 0 only when nothing is loaded.
//
// Timing: the playhead enters frame k (k >= 2) once floor(elapsed_ms * rate / 1000)
// reaches k - 1, computed in integers from the 8.8 fixed-point rate, so at 24 fps the
// second frame starts at 42 ms (41.67 rounded up), the 25th at exactly 1000 ms.
// A movie whose header rate is 0 plays at 12 fps, the rate the authoring tools
// default to, instead of never advancing. A header frame count of 0 reads as 1.
//
// Halting: a movie halts itself on entering a frame whose DoAction holds a stop
// action (also frame 1 right after loading, and frame 1 again after a wrap); play()
// goes on from the next frame. A frame whose script jumps and halts (gotoAndStop to a
// frame the file names) halts the movie on the jump's target instead. With loop off the movie halts on entering its last
// frame; play() there starts again from frame 1. A movie of one frame is always
// halted on it. Halting, whether by stop(), by the movie itself or at the end, makes
// isPlaying() false and holds the frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/movie/movie_control.h"
#include "platform/movie/swf_header.h"
#include "platform/runtime/types.h"

namespace velnor {

class TimelineMovie : public MovieControl {
public:
    using Clock = std::function<std::int64_t()>;  // virtual time in milliseconds
    // Returns the file's bytes, or nullopt when the path or address cannot be read.
    using Loader = std::function<std::optional<ByteSet>(const Text& pathOrAddress)>;

    TimelineMovie(Clock nowMs, Loader loader);

    void setMovie(const Text& pathOrAddress) override;
    Text movie() const override { return movie_; }
    void setLoop(bool loop) override;
    bool loop() const override { return loop_; }
    int totalFrames() const override { return totalFrames_; }
    int currentFrame() const override;
    bool isPlaying() const override;
    void play() override;
    void stop() override;

    // Frame rate in use, in 1/256 frames per second (8.8 fixed point); 0 when nothing is loaded.
    int frameRateFixed() const { return rateFixed_; }

private:
    struct Position {
        int frame = 0;
        bool playing = false;
    };
    // Where the playhead stands at `now`, from the state of the last change.
    Position positionAt(std::int64_t now) const;
    // Frame advances due between the anchor time and `now`.
    std::int64_t advancesUntil(std::int64_t now) const;
    // Makes the position at the present time the new starting point, keeping the
    // time already spent in the current frame.
    void settle();
    // Starts playing from `frame` now; halts at once if that frame stops the movie.
    void startAt(int frame);
    bool isStopFrame(int frame) const;
    // Where the movie stands once it has halted on entering `frame`.
    int haltedOn(int frame) const;
    void unload();

    Clock nowMs_;
    Loader loader_;
    Text movie_;
    bool loop_ = true;

    int totalFrames_ = 0;
    int rateFixed_ = 0;
    std::vector<int> stopFrames_;  // ascending, within 1..totalFrames_
    std::vector<SwfFrameJump> haltingJumps_;  // ascending by frame

    // The playhead stood on anchorFrame_ at anchorMs_; while playing, advancesUsed_
    // of the advances counted from anchorMs_ have already been applied to it.
    bool playing_ = false;
    int anchorFrame_ = 0;
    std::int64_t anchorMs_ = 0;
    std::int64_t advancesUsed_ = 0;
};

}  // namespace velnor
