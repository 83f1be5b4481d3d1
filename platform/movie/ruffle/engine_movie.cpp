#include "platform/movie/ruffle/engine_movie_impl.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include <QCoreApplication>
#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/movie/ruffle/lesson_bytes.h"

// The control's life and its view. Its other concerns live in engine_movie_page.cpp (the
// engine's page), engine_movie_loads.cpp (getting a lesson to the engine),
// engine_movie_bridge.cpp (what the page reports) and engine_movie_readings.cpp (frames,
// playing, play and stop).

namespace velnor {

void prepareEngineEnvironment() {
    // Chromium refuses to start as root with its sandbox on; others keep it.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

std::unique_ptr<MovieControl> createEngineMovie(QWidget* parent, EngineMovieFiles files) {
    return std::make_unique<engine::EngineMovie>(parent, std::move(files));
}

}  // namespace velnor

namespace velnor::engine {
namespace {

constexpr int kLoadWatchMs = 15000;

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

EngineMovie::EngineMovie(QWidget* parent, EngineMovieFiles files)
    : files_(std::move(files)), view_(new QWebEngineView(parent)), bridge_(*this),
      traceLog_(std::cerr, LessonTraceLog::enabledByEnvironment()) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (files_.ruffleFolder.isEmpty()) files_.ruffleFolder = exeDir + "/ruffle";
    if (files_.hostMovieFile.isEmpty()) files_.hostMovieFile = exeDir + "/movie_host.swf";
    hostMovie_ = readWholeFile(files_.hostMovieFile);

    view_->setContextMenuPolicy(Qt::NoContextMenu);
    channel_ = new QWebChannel(this);
    channel_->registerObject(QStringLiteral("bridge"), &bridge_);
    view_->setPage(makePage());

    // A lesson whose header was sound but that the engine never shows gets its line
    // on standard error; its readings stay at 0.
    loadWatch_.setSingleShot(true);
    loadWatch_.setInterval(kLoadWatchMs);
    connect(&loadWatch_, &QTimer::timeout, this, [this] {
        if (mode_ != Mode::None && totalFrames() == 0)
            std::cerr << "velnor movie: cannot play " << displayName(movie_) << ": the engine did not load it\n";
    });

    holdTimer_.setSingleShot(true);
    connect(&holdTimer_, &QTimer::timeout, this, [this] {
        if (mode_ != Mode::Direct || loop_) return;
        const auto now = EstimatedReadings::Clock::now();
        if (estimate_.untilLastFrame(now) > EstimatedReadings::Clock::duration{}) return scheduleHoldAtEnd();
        callPage("stop", {});
    });
}

EngineMovie::~EngineMovie() {
    loader_.cancel();
    if (view_) {
        view_->page()->setWebChannel(nullptr);
        delete view_.data();
    }
    delete channel_;
}

void EngineMovie::setGeometry(const Rect& r) {
    if (view_) view_->setGeometry(r.left, r.top, r.width, r.height);
}

void EngineMovie::setVisible(bool visible) {
    if (view_) view_->setVisible(visible);
}

}  // namespace velnor::engine
