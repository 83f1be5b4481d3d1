#pragma once
// The object the page sees as "bridge" through the web channel. It only passes the
// page's calls on to its listener. It has no signals on purpose: the web channel
// forwards every signal of a registered object to the page, which would double the
// traffic of the per-frame reports.
#include <QObject>
#include <QString>

namespace velnor::engine {

class EngineBridgeListener {
public:
    virtual ~EngineBridgeListener() = default;
    virtual void onPageReady() = 0;
    virtual void onHostReady(int generation) = 0;
    virtual void onReport(int generation, int frame, int total, int bytesLoaded, int bytesTotal) = 0;
    virtual void onMetadata(int generation, int frames, double frameRate) = 0;
    virtual void onPageFailed(int generation, const QString& why) = 0;
    virtual void onDoubleClick() = 0;
};

class EngineBridge : public QObject {
    Q_OBJECT
public:
    explicit EngineBridge(EngineBridgeListener& listener) : listener_(listener) {}

public slots:
    void pageReady() { listener_.onPageReady(); }
    void hostReady(int generation) { listener_.onHostReady(generation); }
    void report(int generation, int frame, int total, int bytesLoaded, int bytesTotal) {
        listener_.onReport(generation, frame, total, bytesLoaded, bytesTotal);
    }
    void metadata(int generation, int frames, double frameRate, bool /*actionScript3*/) {
        listener_.onMetadata(generation, frames, frameRate);
    }
    void failed(int generation, const QString& why) { listener_.onPageFailed(generation, why); }
    void doubleClicked() { listener_.onDoubleClick(); }

private:
    EngineBridgeListener& listener_;
};

}  // namespace velnor::engine
