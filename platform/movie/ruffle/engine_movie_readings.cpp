#include "platform/movie/ruffle/engine_movie_impl.h"

// The readings (frames, playing) and the controls that change them (play, stop, loop).

namespace velnor::engine {

void EngineMovie::scheduleHoldAtEnd() {
    holdTimer_.stop();
    if (mode_ != Mode::Direct || loop_ || haltedByUser_) return;
    const auto left = estimate_.untilLastFrame(EstimatedReadings::Clock::now());
    holdTimer_.start(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1);
}

void EngineMovie::setLoop(bool loop) {
    if (loop == loop_) return;  // the player writes Loop on every tick in loop-one mode
    loop_ = loop;
    estimate_.setLoop(loop);
    hostReadings_.setHoldAtEnd(!loop);
    if (mode_ == Mode::Host) callPage("setHold", {!loop});
    scheduleHoldAtEnd();
}

int EngineMovie::totalFrames() const {
    // Only a lesson the engine has really loaded counts: one it cannot play reads 0.
    switch (mode_) {
        case Mode::Host: return hostReadings_.loaded() ? expectedFrames_ : 0;
        case Mode::Direct: return directLoaded_ ? expectedFrames_ : 0;
        case Mode::None: break;
    }
    return 0;
}

int EngineMovie::currentFrame() const {
    switch (mode_) {
        case Mode::Host: return hostReadings_.frame();
        case Mode::Direct: return estimate_.frame(EstimatedReadings::Clock::now());
        case Mode::None: break;
    }
    return 0;
}

bool EngineMovie::isPlaying() const {
    if (haltedByUser_) return false;
    switch (mode_) {
        case Mode::Host:
            return hostReadings_.playing();
        case Mode::Direct: return estimate_.playing(EstimatedReadings::Clock::now());
        case Mode::None: break;
    }
    return false;
}

void EngineMovie::play() {
    haltedByUser_ = false;
    if (mode_ == Mode::None) return;
    callPage("play", {});
    estimate_.resume(EstimatedReadings::Clock::now());
    scheduleHoldAtEnd();
}

void EngineMovie::stop() {
    haltedByUser_ = true;
    if (mode_ == Mode::None) return;
    callPage("stop", {});
    estimate_.pause(EstimatedReadings::Clock::now());
    holdTimer_.stop();
}

}  // namespace velnor::engine
