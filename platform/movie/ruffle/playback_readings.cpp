#include "platform/movie/ruffle/playback_readings.h"

#include <algorithm>
#include <cmath>

namespace velnor::engine {

void HostReportReadings::reset(int expectedFrames, std::vector<int> stopFrames, std::vector<SwfFrameJump> jumps) {
    expectedFrames_ = expectedFrames;
    stopFrames_ = std::move(stopFrames);
    jumps_ = std::move(jumps);
    loaded_ = false;
    frame_ = 0;
    playing_ = false;
}

bool HostReportReadings::haltsOn(int frame, int total) const {
    return total <= 1 || std::binary_search(stopFrames_.begin(), stopFrames_.end(), frame) ||
           (holdAtEnd_ && frame == total);
}

bool HostReportReadings::playsOnInto(int entered, int frame, int total) const {
    if (frame == entered) return !haltsOn(frame, total);
    // The script of the frame it entered jumped: the jump says whether it plays on,
    // and then the target's own script (which the jump ran) may still halt it.
    const SwfFrameJump* jump = jumpFrom(jumps_, entered);
    if (!jump || jump->target != frame) return false;
    return !jump->halts && !haltsOn(frame, total);
}

void HostReportReadings::onReport(const HostReport& r) {
    // Before the lesson has arrived level 0 reads frame 0 and a total of 0 or 1; a
    // report of another frame count or outside the lesson is none of this lesson's.
    const bool complete = r.bytesTotal > 0 && r.bytesLoaded == r.bytesTotal;
    const bool isLesson = r.total == expectedFrames_ && r.total > 0;
    if (!complete || !isLesson || r.frame < 1 || r.frame > r.total) return;
    if (!loaded_) {
        // The first report is the lesson's start, which plays by itself unless the
        // script of its first frame, or of the frame shown, halts it.
        const SwfFrameJump* jump = jumpFrom(jumps_, 1);
        playing_ = jump && jump->target == r.frame ? playsOnInto(1, r.frame, r.total) : !haltsOn(r.frame, r.total);
    } else {
        const int entered = frame_ == r.total ? 1 : frame_ + 1;
        playing_ = playsOnInto(entered, r.frame, r.total);
    }
    loaded_ = true;
    frame_ = r.frame;
}

void EstimatedReadings::start(double frameRate, int totalFrames, Clock::time_point now) {
    rate_ = frameRate > 0 ? frameRate : 24.0;
    total_ = totalFrames;
    playedBefore_ = {};
    resumedAt_ = now;
    running_ = total_ > 0;
}

void EstimatedReadings::clear() {
    total_ = 0;
    running_ = false;
    playedBefore_ = {};
}

void EstimatedReadings::pause(Clock::time_point now) {
    if (!running_) return;
    playedBefore_ += now - resumedAt_;
    running_ = false;
}

void EstimatedReadings::resume(Clock::time_point now) {
    if (running_ || total_ <= 0) return;
    resumedAt_ = now;
    running_ = true;
}

long long EstimatedReadings::framesAdvanced(Clock::time_point now) const {
    const auto played = playedBefore_ + (running_ ? now - resumedAt_ : Clock::duration{});
    return static_cast<long long>(std::floor(std::chrono::duration<double>(played).count() * rate_));
}

int EstimatedReadings::frame(Clock::time_point now) const {
    if (total_ <= 0) return 0;
    const long long n = framesAdvanced(now);
    if (loop_) return static_cast<int>(n % total_) + 1;
    return static_cast<int>(std::min<long long>(n, total_ - 1)) + 1;
}

bool EstimatedReadings::playing(Clock::time_point now) const {
    if (!running_ || total_ <= 1) return false;
    return loop_ || framesAdvanced(now) < total_ - 1;
}

EstimatedReadings::Clock::duration EstimatedReadings::untilLastFrame(Clock::time_point now) const {
    const auto played = playedBefore_ + (running_ ? now - resumedAt_ : Clock::duration{});
    const auto needed = std::chrono::duration<double>((total_ - 1) / rate_);
    const auto left = std::chrono::duration_cast<Clock::duration>(needed - played);
    return std::max(left, Clock::duration{});
}

}  // namespace velnor::engine
