#include "platform/movie/ruffle/engine_movie_impl.h"

// What the page reports through the bridge. Every report names the load it belongs to;
// reports of an earlier load are dropped.

namespace velnor::engine {

void EngineMovie::onHostReady(int generation) {
    if (generation == generation_ && mode_ == Mode::Host) hostReady_ = true;
}

void EngineMovie::onReport(int generation, int frame, int total, int bytesLoaded, int bytesTotal) {
    if (generation != generation_ || mode_ != Mode::Host) return;
    const bool arrived = !hostReadings_.loaded();
    hostReadings_.onReport({frame, total, bytesLoaded, bytesTotal});
    if (hostReadings_.advancing()) lastAdvanceAt_ = EstimatedReadings::Clock::now();
    // A Stop that came while the lesson was on its way found nothing to halt, and the
    // engine starts every lesson on arrival: halt it now.
    if (arrived && hostReadings_.loaded() && haltedByUser_) callPage("stop", {});
}

void EngineMovie::onMetadata(int generation, int frames, double frameRate) {
    if (generation != generation_ || mode_ != Mode::Direct) return;
    if (frames > 0) expectedFrames_ = frames;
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
    if (generation == generation_ && mode_ != Mode::None) fail("the engine failed: " + why.toStdString());
}

}  // namespace velnor::engine
