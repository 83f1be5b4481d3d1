#pragma once
// EngineMovie: the MovieControl on Ruffle in a QWebEngineView. See engine_movie.h.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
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

class QWebChannel;
class QWebEnginePage;
class QWebEngineView;

namespace velnor::engine {

class EngineMovie final : public QObject, public MovieControl, private EngineBridgeListener {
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

private:
    enum class Mode { None, Host, Direct };

    void startPage();
    void callPage(const char* function, const QJsonArray& args);
    // Where the page finds a lesson, and what its relative addresses resolve against.
    struct ServedLesson {
        QString folderName;  // what the file server holds for it: "lesson-<n>" or "web-<n>"
        QString url;         // the lesson's own address, ending in its own file name
        QString base;
    };
    void onLessonPrepared(int generation, const PreparedLesson& lesson);
    ServedLesson serveLesson(int generation, const PreparedLesson& lesson);
    // Back to no lesson: readings 0, the host must be loaded again.
    void forgetLesson();
    void fail(const std::string& why);
    void onPageReady() override;
    void onHostReady(int generation) override;
    void onReport(int generation, int frame, int total, int bytesLoaded, int bytesTotal) override;
    void onMetadata(int generation, int frames, double frameRate) override;
    void onPageFailed(int generation, const QString& why) override;
    void onDoubleClick() override { notifyDoubleClicked(); }
    void onTrace(int generation, const QString& message) override;
    void onRenderProcessGone();
    void onEnginePanicked();
    QWebEnginePage* makePage();
    // A fresh engine page at once, with no lesson: what follows a crash or a panic
    // (`why` is then told on standard error), or too much memory kept (why = nullptr).
    void renewPage(const char* why);
    // Between two lessons: renews the page when its process has grown past the limit.
    void renewPageIfGrown();
    void scheduleHoldAtEnd();

    EngineMovieFiles files_;
    QPointer<QWebEngineView> view_;
    LoopbackFileServer server_;
    EngineBridge bridge_;
    QWebChannel* channel_ = nullptr;
    QByteArray hostMovie_;  // as generated at build time; empty when it could not be read

    bool pageStarted_ = false;
    bool pageReady_ = false;
    std::vector<QString> pendingCalls_;  // page calls made before the page was ready
    std::optional<long long> pageMemoryAtStart_;  // the page process's memory at its first lesson change

    Text movie_;
    bool loop_ = true;
    int generation_ = 0;  // one per setMovie; page reports carry it
    int retriedGeneration_ = 0;  // the load that was started again after a breakdown
    Mode mode_ = Mode::None;
    int expectedFrames_ = 0;  // header frame count of the accepted lesson
    double lessonRate_ = 0;
    bool haltedByUser_ = false;
    bool hostReady_ = false;
    QString lessonName_, hostName_;  // what the file server holds for the page now
    HostReportReadings hostReadings_;
    LessonTraceLog traceLog_;
    EstimatedReadings estimate_;
    bool directLoaded_ = false;  // the engine reported an ActionScript 3 lesson loaded
    QTimer holdTimer_;
    QTimer loadWatch_;
    // Last member: destroyed first, so that no load outlives what it reports to.
    LessonLoader loader_{this};
};

}  // namespace velnor::engine
