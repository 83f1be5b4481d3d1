#pragma once
// EngineMovie: the MovieControl on Ruffle in a QWebEngineView. See engine_movie.h.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "platform/movie/movie_control.h"
#include "platform/movie/ruffle/engine_bridge.h"
#include "platform/movie/ruffle/engine_movie.h"
#include "platform/movie/ruffle/lesson_loader.h"
#include "platform/movie/ruffle/loopback_file_server.h"
#include "platform/movie/ruffle/lesson_trace_log.h"
#include "platform/movie/ruffle/playback_readings.h"
#include "platform/movie/ruffle/processor_watch.h"

class QWebChannel;
class QWebEngineView;

namespace velnor::engine {

class EngineMovie;
class EngineWebPage;

// How long the engine may take to show a lesson's first frame in its page (a busy
// machine), and how long it may then go without a report before its page counts as
// stopped; a slow lesson gets three of its own frames more.
inline constexpr int kFirstAnswerMs = 15000;
inline constexpr int kAnswerBoundMs = 4000;
// The engine's own bound on the script of one frame: past it, the engine ends the
// script (and every script of the movie). It is given to the engine by the page, so
// that the control knows it. A page whose renderer is still working when an answer
// is due may be inside such a frame: it is given that bound and a margin more (for
// the engine to end the script and its messages to arrive), looked at every
// kWorkLookMs. A page silent and idle, or working past that, has stopped: a script
// of the page's own that never ends, which the engine cannot bound.
inline constexpr int kEngineScriptBoundMs = 15000;
inline constexpr int kEngineScriptMarginMs = 3000;
inline constexpr int kWorkLookMs = 1000;
// How long after a lesson shows its first frame the page of the lesson before ends and
// the page for the next is made.
inline constexpr int kAfterShownMs = 20;

// Lets the browser engine's cache keep the engine's files between pages; before the
// first view is made.
void keepEngineFilesBetweenPages();

// One engine page: a document of its own for one lesson, with a web channel and a
// bridge of its own, so that what a call says is known to come from this page. It is
// made ahead, with the host movie loaded and waiting, while the lesson before plays.
struct EnginePage {
    int id = 0;
    QPointer<EngineWebPage> page;  // the page owns its channel and bridge
    QString folder;                // where its lesson is served: "p<id>-<random>"
    bool ready = false;            // its relay has started
    bool prepared = false;         // the host movie has been asked for
    bool hostReady = false;        // the host movie waits for its lesson (before any lesson code ran)
    int forcedRateFixed = 0;       // the rate the host was loaded with (0: the lesson's own)
    QString base;                  // what relative addresses resolve against
    int generation = 0;            // the lesson meant for it (0: none yet)
    QString lessonUrl;             // its address, until the host has it
    bool handedOver = false;       // a lesson has been given to the engine in it: no other may have it
    bool flushing = false;         // retired after a breakdown: its last traces still come
    std::vector<QString> pendingCalls;  // page calls made before it was ready
};

class EngineMovie final : public QObject, public MovieControl {
    Q_OBJECT
public:
    EngineMovie(QWidget* parent, EngineMovieFiles files);
    ~EngineMovie() override;

    void setMovie(const Text& pathOrAddress) override;
    Text movie() const override { return movie_; }
    void setLoop(bool loop) override;
    bool loop() const override { return loop_; }
    int totalFrames() const override;
    int currentFrame() const override;
    bool isPlaying() const override;
    void play() override;
    void stop() override;
    void setGeometry(const Rect& rect) override;
    void setVisible(bool visible) override;

    // What a page's bridge says, with the page it comes from; see EngineBridgeListener.
    void onPageReady(int page);
    void onHostReady(int page);
    void onReport(int page, int generation, int frame, int total, int bytesLoaded, int bytesTotal);
    void onMetadata(int page, int generation, int frames);
    void onPageFailed(int page, int generation, const QString& why);
    void onDoubleClick(int page);
    void onTrace(int page, int generation, const QString& message);
    void onFlushed(int page);

private:
    enum class Mode { None, Host, Direct };

    bool startEngine();
    std::unique_ptr<EnginePage> makePage();
    EnginePage* pageById(int id);
    bool isCurrent(int id) const { return current_ && current_->id == id; }
    // The page made ahead (made now when there is none).
    std::unique_ptr<EnginePage> takeSpare();
    void makeSpareSoon();
    // Ends the page made ahead, if any, and any plan to make one now.
    void dropSpare();
    // Shows `next` in the view; the page shown so far ends (after its last traces
    // when `flushTraces`).
    void showPage(std::unique_ptr<EnginePage> next, bool flushTraces);
    void retire(std::unique_ptr<EnginePage> page, bool flushTraces);
    void endRetired(int id);
    // Ends the pages of lessons before (not those still delivering traces).
    void endLeftPages();
    // The lesson has shown its first frame: the last lesson's page ends and the next
    // lesson's is made, a moment later.
    void onLessonShown();
    void endPage(EnginePage& page);
    void prepareHost(EnginePage& page, int forcedRateFixed, const QString& base);
    // Gives the page's lesson to its host once the host is ready.
    void handOver(EnginePage& page);
    void callOn(EnginePage& page, const char* function, const QJsonArray& args);
    void callPage(const char* function, const QJsonArray& args);
    // Where the page finds a lesson, and what its relative addresses resolve against.
    struct ServedLesson {
        QString url;  // the lesson's own address, ending in its own file name
        QString base;
    };
    void onLessonPrepared(int generation, const PreparedLesson& lesson);
    ServedLesson serveLesson(EnginePage& page, const PreparedLesson& lesson);
    void startLesson(int generation, const PreparedLesson& lesson, const ServedLesson& served);
    // Back to no lesson: readings 0.
    void forgetLesson();
    void fail(const std::string& why);
    void onRenderProcessGone(int page);
    void onEnginePanicked(int page);
    // A fresh engine page at once, with no lesson: what follows a crash, a panic or a
    // page that stopped answering (`why` is told on standard error).
    void renewPage(const char* why, bool flushTraces);
    // Watches for the page's next answer, due within `ms`.
    void watchAnswers(int ms);
    void onAnswerMissing();
    // Past the bound, what the page's renderer does: maybe still working on a frame
    // (within the engine's bound on one), nothing, or working past every bound.
    enum class PageWork { MayBeInAFrame, Idle, Endless };
    PageWork judgePageWork();
    // Ends the renderer process of a page stuck in an endless script: that script holds
    // the process's main thread, so every page in it (the pages share one) stops with
    // it. False when the process is not known.
    bool endStuckRenderer(EnginePage& page);
    void scheduleHoldAtEnd();

    EngineMovieFiles files_;
    QPointer<QWebEngineView> view_;
    // A child of view_, under its drawing of its page: shows the page made ahead, so that the engine there
    // runs (a page in no view gets no frames) and has the host ready when its lesson comes.
    QPointer<QWebEngineView> backView_;
    LoopbackFileServer server_;
    QByteArray hostMovie_;  // as generated at build time; empty when it could not be read

    bool engineStarted_ = false;
    // A page of the renderer has compiled the engine (a host was ready since the
    // renderer started); until then no second page is made beside a compiling one.
    bool engineCompiled_ = false;
    bool spareWanted_ = false;  // a page ahead was asked for before that
    int nextPageId_ = 0;
    std::unique_ptr<EnginePage> current_;  // the page in the view
    std::unique_ptr<EnginePage> spare_;    // made ahead for the next lesson
    // Delivering their last traces, or left by a lesson change until the next lesson shows.
    std::vector<std::unique_ptr<EnginePage>> retiring_;

    Text movie_;
    bool loop_ = true;
    int generation_ = 0;  // one per setMovie; page reports carry it
    Mode mode_ = Mode::None;
    int expectedFrames_ = 0;  // header frame count of the accepted lesson
    double lessonRate_ = 0;   // frames per second, from the header
    bool haltedByUser_ = false;
    bool answered_ = false;   // the page has told anything of this lesson
    HostReportReadings hostReadings_;
    LessonTraceLog traceLog_;
    EstimatedReadings estimate_;
    bool directLoaded_ = false;  // the engine reported an ActionScript 3 lesson loaded
    QTimer holdTimer_;
    QTimer answerWatch_;
    QElapsedTimer silence_;  // since the last answer (or the lesson's start)
    int answerBoundMs_ = 0;  // the bound on that silence
    std::optional<ProcessorWatch> renderWork_;  // the page's renderer, once past the bound
    // Why the page is renewed once the browser engine tells that its stuck renderer
    // has ended (nothing: no such renewal waits).
    const char* renewalWhenEnded_ = nullptr;
    QTimer spareTimer_;
    QTimer afterShownTimer_;
    // Last member: destroyed first, so that no load outlives what it reports to.
    LessonLoader loader_{this};
};

}  // namespace velnor::engine
