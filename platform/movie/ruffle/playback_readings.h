#pragma once
// What the control answers for currentFrame and isPlaying, worked out from what the
// engine tells it. No Qt here, so the rules can be tested without an engine.
// Not <chrono>: its C++20 I/O part holds a literal with no GBK form, which code compiled
// with the GBK execution character set rejects; <thread> brings the durations.
#include <thread>
#include <vector>

#include "platform/movie/swf_header.h"

namespace velnor::engine {

// A report of the host movie, sent on every tick of the engine.
struct HostReport {
    int frame = 0;        // the lesson clip's current frame, from 1
    int total = 0;        // its frame count
    int bytesLoaded = 0;
    int bytesTotal = 0;
};

// Frames of an ActionScript 1/2 lesson as the reporter movie reports them: exact.
// The reporter reads the lesson's frame on every tick of the engine, after the
// lesson's own script of that frame has run, so a halt shows at once where it can be
// known: on entering a frame whose script stops the lesson (from the file's header
// scan, as the headless timeline knows them), on the last frame while held there, on a
// jump (gotoAndStop), and on a tick on which the frame did not move. A jump that the
// lesson's own script makes to a frame the file names (gotoAndPlay) reads as playing
// at once; any other jump reads as halted until the next frame comes.
// A one-frame lesson never plays.
class HostReportReadings {
public:
    // A new lesson: nothing trusted until it has fully arrived in level 0.
    void reset(int expectedFrames, std::vector<int> stopFrames = {}, std::vector<SwfFrameJump> jumps = {});
    void setHoldAtEnd(bool hold) { holdAtEnd_ = hold; }
    void onReport(const HostReport& report);

    bool loaded() const { return loaded_; }
    int frame() const { return loaded_ ? frame_ : 0; }
    bool playing() const { return loaded_ && playing_; }

private:
    bool haltsOn(int frame, int total) const;
    // Whether the lesson plays on in `frame` when it had to enter `entered` next.
    bool playsOnInto(int entered, int frame, int total) const;
    int expectedFrames_ = 0;
    std::vector<int> stopFrames_;  // ascending
    std::vector<SwfFrameJump> jumps_;  // ascending by frame
    bool holdAtEnd_ = false;
    bool loaded_ = false;
    int frame_ = 0;
    bool playing_ = false;
};

// Frames of an ActionScript 3 lesson, which the host cannot run: estimated from the
// frame rate and the time the engine has been playing it. It cannot see the
// lesson's own stop() or jumps.
class EstimatedReadings {
public:
    using Clock = std::chrono::steady_clock;

    void start(double frameRate, int totalFrames, Clock::time_point now);
    void clear();
    void pause(Clock::time_point now);
    void resume(Clock::time_point now);
    void setLoop(bool loop) { loop_ = loop; }

    int frame(Clock::time_point now) const;
    bool playing(Clock::time_point now) const;
    // While playing without loop: the time left until the last frame is reached.
    Clock::duration untilLastFrame(Clock::time_point now) const;

private:
    long long framesAdvanced(Clock::time_point now) const;
    double rate_ = 0;
    int total_ = 0;
    bool running_ = false;
    bool loop_ = true;
    Clock::duration playedBefore_{};  // playing time up to the last pause
    Clock::time_point resumedAt_{};
};

}  // namespace velnor::engine
