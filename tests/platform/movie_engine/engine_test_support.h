#pragma once
// Shared pieces of the engine tests: a window with a movie control, fixture lessons
// on disk, and waiting on the Qt event loop.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/movie/ruffle/engine_movie.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor::testing {

// How long a test waits for a lesson to load: a start on a busy machine, not a speed goal.
inline constexpr int kLoadTimeoutMs = 20000;

// Runs the event loop until `done` holds or `timeoutMs` passes; true when it held.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

inline void pumpEvents(int ms) {
    waitUntil([] { return false; }, ms);
}

// Engine files as the build placed them in the program folder.
inline EngineMovieFiles builtEngineFiles() {
    return {QString::fromUtf8(VELNOR_TEST_RUFFLE_DIR), QString::fromUtf8(VELNOR_TEST_HOST_MOVIE)};
}

// Holds what the control writes on standard error while it lives; `release` (or its
// end) gives standard error back and writes there what was held.
class HeldStandardError {
public:
    HeldStandardError() : real_(std::cerr.rdbuf(held_.rdbuf())) {}
    ~HeldStandardError() { release(); }
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;
    std::string text() const { return held_.str(); }
    void release() {
        if (!real_) return;
        std::cerr.rdbuf(real_);
        real_ = nullptr;
        std::cerr << held_.str();
    }

private:
    std::ostringstream held_;
    std::streambuf* real_;
};

// A fixture lesson of `frames` frames at `fps` frames a second.
inline swf::FixtureOptions fixtureLesson(int frames, double fps = 24) {
    swf::FixtureOptions o;
    o.frames = frames;
    o.frameRateFixed = static_cast<std::uint16_t>(fps * 256);
    return o;
}

// A shown window of the player's movie size with one control in it.
struct MovieWindow {
    MovieWindow() : window(std::make_unique<QWidget>()) {
        window->resize(560, 410);
        control = createEngineMovie(window.get(), builtEngineFiles());
        control->setGeometry({5, 5, 550, 400});
        control->setVisible(true);
        window->show();
    }
    ~MovieWindow() {
        control.reset();
        window.reset();
    }
    std::unique_ptr<QWidget> window;
    std::unique_ptr<MovieControl> control;
};

// Writes fixture lessons into a temporary folder.
class LessonFolder {
public:
    std::string write(const std::string& name, const swf::FixtureOptions& options) {
        return writeBytes(name, swf::makeFixtureMovie(options));
    }
    std::string writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = dir_.path().toStdString() + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string folder() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
};

}  // namespace velnor::testing
