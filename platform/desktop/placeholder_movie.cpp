/*
 * Gives the movie unit a control that plays nothing: a black widget that follows the unit's
 * geometry and visibility, keeps the movie name and loop flag it is given, reports zero frames and
 * never plays. Double-clicks on the area go out through notifyDoubleClicked.
 */
#include "platform/desktop/placeholder_movie.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace velnor {
namespace {

class EmptyArea : public QWidget {
public:
    EmptyArea(QWidget* parent, std::function<void()> doubleClicked)
        : QWidget(parent), doubleClicked_(std::move(doubleClicked)) {
        // Auto-fill with a black window colour makes the empty area visible as a black rectangle.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { doubleClicked_(); }

private:
    std::function<void()> doubleClicked_;
};

class PlaceholderMovie : public MovieControl {
public:
    // The area is a child of the given parent widget and starts hidden until setVisible shows it.
    explicit PlaceholderMovie(QWidget* parent) : area_(new EmptyArea(parent, [this] { notifyDoubleClicked(); })) {
        area_->hide();
    }
    ~PlaceholderMovie() override {
        // The QPointer is null once the parent has already deleted the area; deleteLater lets any
        // event in progress on it finish first.
        if (area_) area_->deleteLater();
    }

    void setMovie(const Text& pathOrAddress) override { movie_ = pathOrAddress; }
    Text movie() const override { return movie_; }
    void setLoop(bool loop) override { loop_ = loop; }
    bool loop() const override { return loop_; }
    // All frame queries report zero and play and stop do nothing, so the movie never appears to
    // advance.
    int totalFrames() const override { return 0; }
    int currentFrame() const override { return 0; }
    bool isPlaying() const override { return false; }
    void play() override {}
    void stop() override {}
    void setGeometry(const Rect& r) override {
        if (area_) area_->setGeometry(r.left, r.top, r.width, r.height);
    }
    void setVisible(bool visible) override {
        if (area_) area_->setVisible(visible);
    }

private:
    QPointer<QWidget> area_;
    Text movie_;
    bool loop_ = true;
};

}  // namespace

std::unique_ptr<MovieControl> createPlaceholderMovie(QWidget* parent) {
    return std::make_unique<PlaceholderMovie>(parent);
}

}  // namespace velnor
