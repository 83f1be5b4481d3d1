#include <iostream>

#include <QUrl>

#include "platform/movie/ruffle/engine_movie_impl.h"
#include "platform/movie/ruffle/lesson_bytes.h"
#include "platform/movie/ruffle/swf_stage_bytes.h"
#include "platform/movie/swf_header.h"
#include "platform/text/code_pages.h"

// Getting a lesson to the engine: its bytes read or fetched, checked, served, and the
// page told how to load it (in the host movie, or on its own for ActionScript 3).

namespace velnor::engine {

// Where a lesson is served: under its own file name in a folder of its own load, so
// that its `_url` ends in its own name and addresses relative to it stay below.
EngineMovie::ServedLesson EngineMovie::serveLesson(int generation, const PreparedLesson& lesson) {
    ServedLesson served;
    QString name;
    if (isWebAddress(movie_)) {
        const QUrl address(QString::fromStdString(movie_));
        name = address.fileName().isEmpty() ? QStringLiteral("lesson.swf") : address.fileName();
        served.folderName = QStringLiteral("web-%1").arg(generation);
        served.base = address.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    } else {
        const LessonPathParts parts = splitLessonPath(movie_);
        name = QString::fromStdString(gbkToUtf8(parts.fileName));
        served.folderName = QStringLiteral("lesson-%1").arg(generation);
        if (lesson.servedBytes.isEmpty())
            server_.registerFolder(served.folderName, parts.folder.empty() ? Text(".") : parts.folder);
    }
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name));
    const QString folderUrl = server_.baseUrl() + served.folderName + "/";
    served.url = folderUrl + encoded;
    if (served.base.isEmpty()) served.base = folderUrl;
    if (!lesson.servedBytes.isEmpty())
        server_.registerBytes(served.folderName + "/" + encoded, lesson.servedBytes, "application/x-shockwave-flash");
    if (!lessonName_.isEmpty() && lessonName_ != served.folderName) server_.unregister(lessonName_);
    lessonName_ = served.folderName;
    return served;
}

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

    // The movie shown so far halts while a web lesson is on its way.
    if (isWebAddress(pathOrAddress) && mode_ != Mode::None) callPage("stop", {});
    loader_.start(pathOrAddress, [this, generation](PreparedLesson lesson) { onLessonPrepared(generation, lesson); });
}

void EngineMovie::onLessonPrepared(int generation, const PreparedLesson& lesson) {
    if (generation != generation_) return;  // a later setMovie has taken over
    if (!lesson.failure.empty()) return fail(lesson.failure);
    renewPageIfGrown();
    const SwfInfo& info = lesson.info;
    const ServedLesson served = serveLesson(generation, lesson);

    expectedFrames_ = info.frameCount;
    loadWatch_.start();
    lessonRate_ = info.playingRateFixed() / 256.0;
    const auto& background = lesson.background;
    const QJsonValue backgroundArg = background ? QJsonValue(QString::fromStdString(*background)) : QJsonValue();

    if (info.actionScript3) {
        mode_ = Mode::Direct;
        hostReady_ = false;
        estimate_.setLoop(loop_);
        callPage("loadDirect", {generation, served.url, backgroundArg, served.base});
        return;
    }

    hostReadings_.reset(expectedFrames_, info.stopFrames, info.jumps);
    hostReadings_.setHoldAtEnd(!loop_);
    // Every lesson gets a fresh host (about 60 ms) with the lesson's stage and rate:
    // nothing one lesson left in the engine's script world reaches the next.
    const auto host = withStageAndRate(ByteSet(hostMovie_.begin(), hostMovie_.end()),
                                       info.stage.width > 0 ? info.stage.width : 550,
                                       info.stage.height > 0 ? info.stage.height : 400, info.playingRateFixed());
    if (!host) return fail("the engine's host movie is missing (" + files_.hostMovieFile.toStdString() + ")");
    const QString hostName = QStringLiteral("host-%1.swf").arg(generation);
    server_.registerBytes(hostName, QByteArray(reinterpret_cast<const char*>(host->data()),
                                               static_cast<qsizetype>(host->size())),
                          "application/x-shockwave-flash");
    if (!hostName_.isEmpty() && hostName_ != hostName) server_.unregister(hostName_);
    hostName_ = hostName;
    mode_ = Mode::Host;
    hostReady_ = false;
    // The engine plays the lesson at its own rate, as when it plays alone; only a rate
    // of 0 is replaced, as the headless timeline does.
    const QJsonValue forcedRate = info.frameRateFixed ? QJsonValue() : QJsonValue(info.playingRateFixed() / 256.0);
    callPage("loadHost", {generation, server_.baseUrl() + hostName, served.url, forcedRate,
                          backgroundArg, !loop_, served.base});
}

void EngineMovie::forgetLesson() {
    mode_ = Mode::None;
    expectedFrames_ = 0;
    directLoaded_ = false;
    hostReady_ = false;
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
