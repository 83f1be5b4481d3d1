#include <QWebEngineView>

#include "platform/movie/ruffle/engine_movie_impl.h"

// What the pages report through their bridges. Only the page in the view speaks for
// the lesson; a page made ahead only says it is ready, and a page retired after a
// breakdown only delivers its last traces. Every report names the load it belongs to;
// reports of an earlier load, and reports that do not fit the lesson (its frame count,
// its frames), are dropped: a lesson can run script in its page and make them up.

namespace velnor::engine {

void EngineMovie::onHostReady(int id) {
    EnginePage* page = pageById(id);
    if (!page) return;
    page->hostReady = true;
    engineCompiled_ = true;
    // The host made ahead waits in a hidden view: no frames, so its engine uses no
    // processor until its lesson comes.
    if (spare_.get() == page && backView_) backView_->hide();
    if (page == current_.get()) handOver(*page);
    // A page ahead asked for while the engine was compiling; a page starting its lesson
    // has it made once the lesson shows.
    if (spareWanted_ && !(page == current_.get() && page->handedOver)) makeSpareSoon();
}

void EngineMovie::onReport(int page, int generation, int frame, int total, int bytesLoaded, int bytesTotal) {
    if (!isCurrent(page) || generation != generation_ || mode_ != Mode::Host) return;
    const bool arrived = !hostReadings_.loaded();
    hostReadings_.onReport({frame, total, bytesLoaded, bytesTotal});
    if (!hostReadings_.loaded()) return;
    // The page answers: watch for the next report, a few of the lesson's frames at most.
    answered_ = true;
    watchAnswers(kAnswerBoundMs + static_cast<int>(3000.0 / lessonRate_));
    if (!arrived) return;
    // A Stop that came while the lesson was on its way found nothing to halt, and the
    // engine starts every lesson on arrival: halt it now.
    if (haltedByUser_) callPage("stop", {});
    onLessonShown();
}

void EngineMovie::onMetadata(int page, int generation, int frames) {
    // The engine's count is the header's; any other is none of this lesson's. The
    // rate is the header's too: the page's is not taken.
    if (!isCurrent(page) || generation != generation_ || mode_ != Mode::Direct || frames != expectedFrames_) return;
    if (directLoaded_) return;
    directLoaded_ = true;
    answered_ = true;
    answerWatch_.stop();  // the engine tells nothing more of a lesson played alone
    const auto now = EstimatedReadings::Clock::now();
    estimate_.start(lessonRate_, expectedFrames_, now);
    if (haltedByUser_) {
        estimate_.pause(now);
        callPage("stop", {});  // as for the host movie: the engine started it on arrival
    }
    scheduleHoldAtEnd();
    onLessonShown();
}

void EngineMovie::onPageFailed(int page, int generation, const QString& why) {
    // Only the engine's load can fail, before the host (which runs before any lesson
    // code) is ready or an ActionScript 3 lesson has arrived; a lesson can make up the rest.
    const bool arrived = mode_ == Mode::Host ? current_->hostReady || hostReadings_.loaded() : directLoaded_;
    if (isCurrent(page) && generation == generation_ && mode_ != Mode::None && !arrived)
        fail("the engine failed: " + why.toStdString());
}

void EngineMovie::onDoubleClick(int page) {
    if (isCurrent(page)) notifyDoubleClicked();
}

void EngineMovie::onTrace(int id, int generation, const QString& message) {
    const EnginePage* page = pageById(id);
    if (!page || (page != current_.get() && !page->flushing) || generation != page->generation) return;
    if (page == current_.get() && (generation != generation_ || mode_ == Mode::None)) return;
    traceLog_.write(message.toStdString());
}

}  // namespace velnor::engine
