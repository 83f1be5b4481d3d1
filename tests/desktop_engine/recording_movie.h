#pragma once
// A movie control that passes every call to the real one and notes each lesson start
// together with what the window showed at that moment: the frame the old lesson stood on
// and the progress bar. The end-of-lesson advance happens inside one progress tick, so
// only a note taken in the call itself can tell on which frame it happened.
#include <functional>
#include <memory>
#include <vector>

#include "platform/movie/movie_control.h"

namespace velnor::testing {

struct LessonStart {
    Text movie;          // what was loaded
    int previousFrame;   // the frame shown until then
    int previousTotal;   // and the frame count of the movie it belonged to
    int bar;             // the progress bar's position at that moment
};

class RecordingMovie : public MovieControl {
public:
    RecordingMovie(std::unique_ptr<MovieControl> real, std::function<int()> readBar)
        : real_(std::move(real)), readBar_(std::move(readBar)) {
        real_->onDoubleClicked([this] { notifyDoubleClicked(); });
    }

    void setMovie(const Text& m) override {
        starts.push_back({m, real_->currentFrame(), real_->totalFrames(), readBar_ ? readBar_() : -1});
        real_->setMovie(m);
    }
    Text movie() const override { return real_->movie(); }
    void setLoop(bool loop) override { real_->setLoop(loop); }
    bool loop() const override { return real_->loop(); }
    int totalFrames() const override { return real_->totalFrames(); }
    int currentFrame() const override { return real_->currentFrame(); }
    bool isPlaying() const override { return real_->isPlaying(); }
    void play() override { real_->play(); }
    void stop() override { real_->stop(); }
    void setGeometry(const Rect& r) override { real_->setGeometry(r); }
    void setVisible(bool visible) override { real_->setVisible(visible); }

    std::vector<LessonStart> starts;

private:
    std::unique_ptr<MovieControl> real_;
    std::function<int()> readBar_;
};

}  // namespace velnor::testing
