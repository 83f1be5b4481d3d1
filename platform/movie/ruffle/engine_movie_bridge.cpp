#include "platform/movie/ruffle/engine_movie_impl.h"

// What the page reports through the bridge. Every report names the load it belongs to;
// reports of an earlier load, and reports that do not fit the lesson (its frame count,
// its frames), are dropped: a lesson can run script in the page and make them up.

namespace velnor::engine {

void EngineMovie::onHostReady(int generation) {
    if (generation == generation_ && mode_ == Mode::Host) hostReady_ = true;
}

void EngineMovie::onReport(int generation, int frame, int total, int bytesLoaded, int bytesTotal) {
    if (generation != generation_ || mode_ != Mode::Host) return;
    const bool arrived = !hostReadings_.loaded();
    hostReadings_.onReport({frame, total, bytesLoaded, bytesTotal});
    // A Stop that came while the lesson was on its way found nothing to halt, and the
    // engine starts every lesson on arrival: halt it now.
    if (arrived && hostReadings_.loaded() && haltedByUser_) callPage("stop", {});
}

void EngineMovie::onMetadata(int generation, int frames, double frameRate) {
    // The engine's count is the header's; any other is none of this lesson's.
    if (generation != generation_ || mode_ != Mode::Direct || frames != expectedFrames_) return;
    directLoaded_ = true;
    const auto now = EstimatedReadings::Clock::now();
    estimate_.start(frameRate > 0 ? frameRate : lessonRate_, expectedFrames_, now);
    if (haltedByUser_) {
        estimate_.pause(now);
        callPage("stop", {});  // as for the host movie: the engine started it on arrival
    }
    scheduleHoldAtEnd();
}

void EngineMovie::onPageFailed(int generation, const QString& why) {
    // Only the engine's load can fail, before the host (which runs before any lesson
    // code) is ready or an ActionScript 3 lesson has arrived; a lesson can make up the rest.
    const bool arrived = mode_ == Mode::Host ? hostReady_ || hostReadings_.loaded() : directLoaded_;
    if (generation == generation_ && mode_ != Mode::None && !arrived) fail("the engine failed: " + why.toStdString());
}

void EngineMovie::onTrace(int generation, const QString& message) {
    if (generation == generation_ && mode_ != Mode::None) traceLog_.write(message.toStdString());
}

}  // namespace velnor::engine
