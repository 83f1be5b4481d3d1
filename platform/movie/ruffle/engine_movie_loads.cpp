#include <iostream>

#include <QCoreApplication>

#include "platform/movie/ruffle/engine_movie_impl.h"
#include "platform/movie/ruffle/lesson_bytes.h"
#include "platform/movie/ruffle/swf_stage_bytes.h"
#include "platform/movie/swf_header.h"

// Getting a lesson to the engine: its bytes read or fetched, checked, served, and the
// page told how to load it (in the host movie, or on its own for ActionScript 3).

namespace velnor::engine {

void EngineMovie::setMovie(const Text& pathOrAddress) {
    movie_ = pathOrAddress;
    const int generation = ++generation_;
    haltedByUser_ = false;
    expectedFrames_ = 0;
    directLoaded_ = false;
    hostReadings_.reset(0);
    estimate_.clear();
    holdTimer_.stop();
    loadWatch_.stop();

    if (isWebAddress(pathOrAddress)) {
        // The movie shown so far halts while the new one is on its way.
        if (mode_ != Mode::None) callPage("stop", {});
        std::weak_ptr<EngineMovie*> alive = alive_;
        fetchWebLesson(pathOrAddress, [alive, generation](ByteSet bytes) {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app) return;  // the program is ending
            QMetaObject::invokeMethod(
                app,
                [alive, generation, bytes = std::move(bytes)] {
                    if (auto self = alive.lock()) (*self)->onLessonBytes(generation, bytes);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    const auto bytes = readLocalLesson(pathOrAddress);
    if (!bytes) return fail("cannot read the file");
    onLessonBytes(generation, *bytes);
}

void EngineMovie::onLessonBytes(int generation, const ByteSet& bytes) {
    if (generation != generation_) return;  // a later setMovie has taken over
    if (bytes.empty()) return fail(isWebAddress(movie_) ? "cannot fetch the address" : "empty file");
    const auto info = readSwfInfo(bytes);
    if (!info) return fail("not an SWF movie");
    if (info->tagsTruncated || info->frameCount == 0) return fail("truncated or damaged SWF movie");

    const QString lessonName = QStringLiteral("lesson-%1.swf").arg(generation);
    server_.registerBytes(lessonName, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<qsizetype>(bytes.size())),
                          "application/x-shockwave-flash");
    if (!lessonName_.isEmpty() && lessonName_ != lessonName) server_.unregister(lessonName_);
    lessonName_ = lessonName;
    const QString lessonUrl = server_.baseUrl() + lessonName;

    expectedFrames_ = info->frameCount;
    loadWatch_.start();
    lessonRate_ = info->playingRateFixed() / 256.0;
    const auto background = lessonBackground(bytes);
    const QJsonValue backgroundArg = background ? QJsonValue(QString::fromStdString(*background)) : QJsonValue();

    if (info->actionScript3) {
        mode_ = Mode::Direct;
        hostReady_ = false;
        hostKey_.reset();
        estimate_.setLoop(loop_);
        callPage("loadDirect", {generation, lessonUrl, backgroundArg});
        return;
    }

    hostReadings_.reset(expectedFrames_, info->stopFrames);
    hostReadings_.setHoldAtEnd(!loop_);
    const HostKey key{info->stage.width > 0 ? info->stage.width : 550,
                      info->stage.height > 0 ? info->stage.height : 400,
                      info->playingRateFixed(),
                      background.value_or("")};
    // Every lesson gets a fresh host (about 60 ms): nothing one lesson left in the
    // engine's script world reaches the next.
    const auto host = withStageAndRate(ByteSet(hostMovie_.begin(), hostMovie_.end()), key.width, key.height,
                                       key.frameRateFixed);
    if (!host) return fail("the engine's host movie is missing (" + files_.hostMovieFile.toStdString() + ")");
    const QString hostName = QStringLiteral("host-%1.swf").arg(generation);
    server_.registerBytes(hostName, QByteArray(reinterpret_cast<const char*>(host->data()),
                                               static_cast<qsizetype>(host->size())),
                          "application/x-shockwave-flash");
    if (!hostName_.isEmpty() && hostName_ != hostName) server_.unregister(hostName_);
    hostName_ = hostName;
    mode_ = Mode::Host;
    hostReady_ = false;
    hostKey_ = key;
    // The engine plays the lesson at its own rate, as when it plays alone; only a rate
    // of 0 is replaced, as the headless timeline does.
    const QJsonValue forcedRate = info->frameRateFixed ? QJsonValue() : QJsonValue(key.frameRateFixed / 256.0);
    callPage("loadHost", {generation, server_.baseUrl() + hostName, lessonUrl, forcedRate,
                          backgroundArg, !loop_});
}

void EngineMovie::forgetLesson() {
    mode_ = Mode::None;
    expectedFrames_ = 0;
    directLoaded_ = false;
    hostReady_ = false;
    hostKey_.reset();
    hostReadings_.reset(0);
    estimate_.clear();
    holdTimer_.stop();
    loadWatch_.stop();
}

void EngineMovie::fail(const std::string& why) {
    std::cerr << "velnor movie: cannot play " << displayName(movie_) << ": " << why << "\n";
    forgetLesson();
    callPage("clear", {generation_});
}

}  // namespace velnor::engine
