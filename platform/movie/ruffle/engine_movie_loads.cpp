#include <iostream>
#include <utility>

#include <QUrl>
#include <QWebEngineView>

#include "platform/movie/ruffle/engine_movie_impl.h"
#include "platform/movie/ruffle/engine_web_page.h"
#include "platform/movie/ruffle/lesson_bytes.h"
#include "platform/movie/ruffle/lesson_folder_path.h"
#include "platform/movie/swf_header.h"

// Getting a lesson to the engine: its bytes read or fetched, checked, served, and the
// page made for it told how to load it (in the waiting host movie, or on its own for
// ActionScript 3).

namespace velnor::engine {

// Where a lesson is served: under its own file name in its page's folder, so that its
// `_url` ends in its own name and addresses relative to it stay below.
EngineMovie::ServedLesson EngineMovie::serveLesson(EnginePage& page, const PreparedLesson& lesson) {
    ServedLesson served;
    QString encoded;
    if (isWebAddress(movie_)) {
        const QUrl address(QString::fromStdString(movie_));
        const QString name = address.fileName().isEmpty() ? QStringLiteral("lesson.swf") : address.fileName();
        encoded = QString::fromLatin1(QUrl::toPercentEncoding(name));
        served.base = address.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    } else {
        const LessonPathParts parts = splitLessonPath(movie_);
        encoded = QString::fromLatin1(lessonFileRequest(parts.fileName));
        // A movie beside the program's own files is served alone, from its bytes, never its folder.
        if (lesson.servedBytes.isEmpty())
            server_.registerFolder(page.folder, parts.folderOrWorking());
    }
    // Its relative loads go to its site when it came from the web: the page may reach that.
    if (page.page) page.page->setLessonSite(isWebAddress(movie_) ? QUrl(QString::fromStdString(movie_)) : QUrl());
    const QString folderUrl = server_.baseUrl() + page.folder + "/";
    served.url = folderUrl + encoded;
    if (served.base.isEmpty()) served.base = folderUrl;
    // Registered below the page's folder, so the bytes go when the folder is unregistered.
    if (!lesson.servedBytes.isEmpty())
        server_.registerBytes(page.folder + "/" + encoded, lesson.servedBytes, "application/x-shockwave-flash");
    return served;
}

void EngineMovie::setMovie(const Text& pathOrAddress) {
    movie_ = pathOrAddress;
    const int generation = ++generation_;
    haltedByUser_ = false;
    expectedFrames_ = 0;
    directLoaded_ = false;
    answered_ = false;
    hostReadings_.reset(0);
    estimate_.clear();
    holdTimer_.stop();
    answerWatch_.stop();

    // The movie shown so far halts while a web lesson is on its way.
    if (isWebAddress(pathOrAddress) && mode_ != Mode::None) callPage("stop", {});
    loader_.start(pathOrAddress, [this, generation](PreparedLesson lesson) { onLessonPrepared(generation, lesson); });
}

void EngineMovie::onLessonPrepared(int generation, const PreparedLesson& lesson) {
    if (generation != generation_) return;  // a later setMovie has taken over
    if (!lesson.failure.empty()) return fail(lesson.failure);
    if (!view_ || !startEngine()) return fail("the engine cannot start");
    if (hostMovie_.isEmpty() && !lesson.info.actionScript3)
        return fail("the engine's host movie is missing (" + files_.hostMovieFile.toStdString() + ")");

    // A page of the lesson's own, made ahead (or the page shown, when no lesson has been
    // given to the engine in it: a lesson that came and went before its page was ready):
    // the page of the lesson before ends here, with all that lesson did in it.
    if (!current_ || !current_->page || current_->handedOver) {
        const bool spareWasReady = spare_ && spare_->hostReady;
        showPage(takeSpare(), false);
        // A page still getting ready keeps its lesson waiting anyway: the page for the
        // next lesson starts beside it now (lessons changed one after another). A ready
        // page starts its lesson at once, and the next page waits until the lesson plays.
        if (!spareWasReady) makeSpareSoon();
    } else {
        server_.unregister(current_->folder);
    }
    current_->generation = generation;
    startLesson(generation, lesson, serveLesson(*current_, lesson));
}

void EngineMovie::startLesson(int generation, const PreparedLesson& lesson, const ServedLesson& served) {
    const SwfInfo& info = lesson.info;

    expectedFrames_ = info.frameCount;
    lessonRate_ = info.playingRateFixed() / 256.0;
    watchAnswers(kFirstAnswerMs);

    if (info.actionScript3) {
        mode_ = Mode::Direct;
        estimate_.setLoop(loop_);
        const auto& background = lesson.background;
        const QJsonValue backgroundArg = background ? QJsonValue(QString::fromStdString(*background)) : QJsonValue();
        current_->handedOver = true;
        current_->lessonUrl.clear();
        callPage("loadDirect", {generation, served.url, backgroundArg, served.base});
        return;
    }

    hostReadings_.reset(expectedFrames_, info.stopFrames, info.jumps);
    hostReadings_.setHoldAtEnd(!loop_);
    mode_ = Mode::Host;
    // The engine plays the lesson at its own rate, as when it plays alone; only a rate
    // of 0 is replaced, as the headless timeline does. The host waiting in the page was
    // loaded for the lesson's own rate and folder: another needs it loaded again.
    const int forcedRate = info.frameRateFixed ? 0 : info.playingRateFixed();
    if (!current_->prepared || current_->forcedRateFixed != forcedRate || current_->base != served.base)
        prepareHost(*current_, forcedRate, served.base);
    current_->lessonUrl = served.url;
    handOver(*current_);
}

void EngineMovie::forgetLesson() {
    mode_ = Mode::None;
    expectedFrames_ = 0;
    directLoaded_ = false;
    hostReadings_.reset(0);
    estimate_.clear();
    holdTimer_.stop();
    answerWatch_.stop();
}

void EngineMovie::fail(const std::string& why) {
    std::cerr << "velnor movie: cannot play " << displayName(movie_) << ": " << why << "\n";
    forgetLesson();
    if (current_) server_.unregister(current_->folder);
    callPage("clear", {generation_});
    makeSpareSoon();
}

void EngineMovie::watchAnswers(int ms) {
    answerBoundMs_ = ms;
    silence_.start();
    renderWork_.reset();
    answerWatch_.start(ms);
}

void EngineMovie::onAnswerMissing() {
    if (mode_ == Mode::None) return;
    // A page that is not drawn (a minimized window) runs no engine ticks: no answer is due.
    if (view_ && (!view_->isVisible() || view_->window()->isMinimized())) return watchAnswers(kAnswerBoundMs);
    // Its renderer was ended and the browser engine has not told so within a bound: renew now.
    if (renewalWhenEnded_) return renewPage(std::exchange(renewalWhenEnded_, nullptr), true);
    const PageWork work = judgePageWork();
    if (work == PageWork::MayBeInAFrame) return answerWatch_.start(kWorkLookMs);
    if (!answered_) std::cerr << "velnor movie: cannot play " << displayName(movie_) << ": the engine did not load it\n";
    const char* why = answered_ ? "the engine's page stopped answering" : "the engine's page did not answer";
    if (work == PageWork::Endless && current_ && endStuckRenderer(*current_)) {
        // The fresh page is made once the browser engine knows the process ended, so
        // that it does not go to the process ending.
        renewalWhenEnded_ = why;
        answerWatch_.start(kAnswerBoundMs);
        return;
    }
    renewPage(why, true);
}

EngineMovie::PageWork EngineMovie::judgePageWork() {
    // The first look past the bound only starts watching the renderer's work.
    const bool working = !renderWork_ || renderWork_->worked();
    if (!working) return PageWork::Idle;
    if (silence_.elapsed() >= answerBoundMs_ + kEngineScriptBoundMs + kEngineScriptMarginMs) return PageWork::Endless;
    renderWork_.emplace(current_ && current_->page ? current_->page->renderProcessPid() : 0);
    return PageWork::MayBeInAFrame;
}

}  // namespace velnor::engine
