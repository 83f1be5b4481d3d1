#pragma once
// The object the page's relay sees as "bridge" through the web channel. It only passes
// the relay's calls on to its listener. It has no signals on purpose: the web channel
// forwards every signal of a registered object to the page, which would double the
// traffic of the per-frame reports.
//
// The channel lives in a script world of its own (setUpEnginePage): the page's scripts,
// and so the engine and every lesson, cannot see it. What the page's driver tells the
// relay can still be made up by a lesson, so the listener checks every call against
// the load it is playing. Every page has a channel and a bridge of its own, so the
// program always knows which page a call comes from.
#include <QObject>
#include <QString>

class QWebChannel;
class QWebEnginePage;

namespace velnor::engine {

class EngineBridgeListener {
public:
    virtual ~EngineBridgeListener() = default;
    virtual void onPageReady() = 0;
    virtual void onHostReady(int generation) = 0;
    virtual void onReport(int generation, int frame, int total, int bytesLoaded, int bytesTotal) = 0;
    virtual void onMetadata(int generation, int frames) = 0;
    virtual void onPageFailed(int generation, const QString& why) = 0;
    virtual void onDoubleClick() = 0;
    virtual void onTrace(int generation, const QString& message) = 0;
    virtual void onFlushed(int token) = 0;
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
    // The page's frame rate is not taken: the lesson's header gives it.
    void metadata(int generation, int frames, double /*frameRate*/, bool /*actionScript3*/) {
        listener_.onMetadata(generation, frames);
    }
    void failed(int generation, const QString& why) { listener_.onPageFailed(generation, why); }
    void doubleClicked() { listener_.onDoubleClick(); }
    void trace(int generation, const QString& message) { listener_.onTrace(generation, message); }
    void flushed(int token) { listener_.onFlushed(token); }

private:
    EngineBridgeListener& listener_;
};

// Gives the channel to the relay's own script world and keeps the page from taking
// the program's window: no full screen, no new windows.
void setUpEnginePage(QWebEnginePage& page, QWebChannel& channel);

}  // namespace velnor::engine
