#include "platform/movie/timeline_movie.h"

#include <algorithm>
#include <limits>

#include "platform/movie/swf_header.h"

namespace velnor {
namespace {

// One frame per (256 * 1000) / rateFixed milliseconds.
constexpr std::int64_t kFixedMsPerSecond = 256 * 1000;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

}  // namespace

TimelineMovie::TimelineMovie(Clock nowMs, Loader loader) : nowMs_(std::move(nowMs)), loader_(std::move(loader)) {}

void TimelineMovie::setMovie(const Text& pathOrAddress) {
    movie_ = pathOrAddress;
    std::optional<SwfInfo> info;
    if (loader_) {
        if (const auto bytes = loader_(pathOrAddress)) info = readSwfInfo(*bytes);
    }
    if (!info) {
        unload();
        return;
    }
    totalFrames_ = std::max<int>(1, info->frameCount);
    rateFixed_ = info->playingRateFixed();
    stopFrames_.clear();
    for (int frame : info->stopFrames) {
        if (frame >= 1 && frame <= totalFrames_) stopFrames_.push_back(frame);
    }
    haltingJumps_.clear();
    for (const SwfFrameJump& jump : info->jumps) {
        if (jump.halts && jump.frame <= totalFrames_) haltingJumps_.push_back(jump);
    }
    // Loading starts the movie whether or not the previous one was halted.
    startAt(1);
}

void TimelineMovie::unload() {
    totalFrames_ = 0;
    rateFixed_ = 0;
    stopFrames_.clear();
    haltingJumps_.clear();
    playing_ = false;
    anchorFrame_ = 0;
    anchorMs_ = 0;
    advancesUsed_ = 0;
}

void TimelineMovie::setLoop(bool loop) {
    settle();
    loop_ = loop;
}

int TimelineMovie::currentFrame() const { return positionAt(nowMs_()).frame; }

bool TimelineMovie::isPlaying() const { return positionAt(nowMs_()).playing; }

void TimelineMovie::play() {
    if (totalFrames_ == 0) return;
    settle();
    if (playing_) return;
    if (!loop_ && anchorFrame_ == totalFrames_) {
        startAt(1);  // ended without loop: play from the start again
        return;
    }
    // Continue from the held frame; its own stop action has already run.
    playing_ = true;
    anchorMs_ = nowMs_();
    advancesUsed_ = 0;
}

void TimelineMovie::stop() {
    if (totalFrames_ == 0) return;
    settle();
    playing_ = false;
}

bool TimelineMovie::isStopFrame(int frame) const {
    return std::binary_search(stopFrames_.begin(), stopFrames_.end(), frame);
}

int TimelineMovie::haltedOn(int frame) const {
    const SwfFrameJump* jump = jumpFrom(haltingJumps_, frame);
    return jump ? jump->target : frame;
}

void TimelineMovie::startAt(int frame) {
    anchorMs_ = nowMs_();
    advancesUsed_ = 0;
    playing_ = !isStopFrame(frame);
    anchorFrame_ = playing_ ? frame : haltedOn(frame);
}

std::int64_t TimelineMovie::advancesUntil(std::int64_t now) const {
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - anchorMs_);
    return elapsed * rateFixed_ / kFixedMsPerSecond;
}

TimelineMovie::Position TimelineMovie::positionAt(std::int64_t now) const {
    if (totalFrames_ == 0) return {0, false};
    // A one-frame movie has nowhere to go: the engine halts it on its frame.
    if (!playing_ || totalFrames_ == 1) return {anchorFrame_, false};

    const std::int64_t total = totalFrames_;
    const std::int64_t from = anchorFrame_;
    const std::int64_t advances = std::max<std::int64_t>(0, advancesUntil(now) - advancesUsed_);

    // Advances until the movie halts, from `from`: the next stop frame ahead (after a
    // wrap when looping), or the last frame when not looping.
    std::int64_t untilHalt = kNever;
    const auto nextStop = std::upper_bound(stopFrames_.begin(), stopFrames_.end(), anchorFrame_);
    if (nextStop != stopFrames_.end()) {
        untilHalt = *nextStop - from;
    } else if (loop_ && !stopFrames_.empty()) {
        untilHalt = (total - from) + stopFrames_.front();
    }
    if (!loop_) untilHalt = std::min(untilHalt, total - from);

    const auto frameAfter = [&](std::int64_t steps) {
        return static_cast<int>(loop_ ? (from - 1 + steps) % total + 1 : std::min(from + steps, total));
    };
    if (advances >= untilHalt) return {haltedOn(frameAfter(untilHalt)), false};
    return {frameAfter(advances), true};
}

void TimelineMovie::settle() {
    if (!playing_) return;
    const std::int64_t now = nowMs_();
    const Position position = positionAt(now);
    anchorFrame_ = position.frame;
    if (position.playing) {
        // Keep anchorMs_ so the time already spent in the current frame still counts.
        advancesUsed_ = advancesUntil(now);
    } else {
        playing_ = false;
    }
}

}  // namespace velnor
