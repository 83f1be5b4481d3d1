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
// Lessons of one folder share its mount, so that they load into the running host
// movie, whose engine keeps the base address it was started with.
EngineMovie::ServedLesson EngineMovie::serveLesson(int generation, const PreparedLesson& lesson) {
    ServedLesson served;
    QString name;
    if (isWebAddress(movie_)) {
        const QUrl address(QString::fromStdString(movie_));
        name = address.fileName().isEmpty() ? QStringLiteral("lesson.swf") : address.fileName();
        served.folderName = QStringLiteral("web-%1").arg(generation);
        served.base = address.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
        mountedFolder_.clear();
    } else {
        const LessonPathParts parts = splitLessonPath(movie_);
        const Text folder = parts.folder.empty() ? Text(".") : parts.folder;
        name = QString::fromStdString(gbkToUtf8(parts.fileName));
        served.folderName = folder == mountedFolder_ ? lessonName_ : QStringLiteral("lesson-%1").arg(generation);
        if (folder != mountedFolder_) server_.registerFolder(served.folderName, folder);
        mountedFolder_ = folder;
    }
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name));
    const QString folderUrl = server_.baseUrl() + served.folderName + "/";
    served.url = folderUrl + encoded;
    if (served.base.isEmpty()) served.base = folderUrl;
    else server_.registerBytes(served.folderName + "/" + encoded, lesson.webBytes, "application/x-shockwave-flash");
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
    const SwfInfo* info = &lesson.info;

    const ServedLesson served = serveLesson(generation, lesson);
    const QString lessonUrl = served.url;

    expectedFrames_ = info->frameCount;
    loadWatch_.start();
    lessonRate_ = info->playingRateFixed() / 256.0;
    const auto& background = lesson.background;
    const QJsonValue backgroundArg = background ? QJsonValue(QString::fromStdString(*background)) : QJsonValue();

    if (info->actionScript3) {
        mode_ = Mode::Direct;
        hostReady_ = false;
        hostKey_.reset();
        estimate_.setLoop(loop_);
        callPage("loadDirect", {generation, lessonUrl, backgroundArg, served.base});
        return;
    }

    hostReadings_.reset(expectedFrames_, info->stopFrames);
    hostReadings_.setHoldAtEnd(!loop_);
    const HostKey key{info->stage.width > 0 ? info->stage.width : 550,
                      info->stage.height > 0 ? info->stage.height : 400,
                      info->playingRateFixed(),
                      background.value_or(""), served.base};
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
                          backgroundArg, !loop_, served.base});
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
