#include "platform/movie/ruffle/engine_movie_impl.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/movie/ruffle/lesson_bytes.h"
#include "platform/movie/ruffle/swf_stage_bytes.h"
#include "platform/movie/swf_header.h"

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
// How long a frame the engine has just advanced to still reads as playing. Reports can
// reach the GUI thread in a burst (a busy machine): a lesson's last frames and its own
// halt then arrive together, and without this the progress tick would never see the
// frame it halted on while playing, leaving the bar a few frames short.
constexpr auto kAdvanceGrace = std::chrono::milliseconds(50);

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray contentTypeOf(const QString& name) {
    if (name.endsWith(".wasm")) return "application/wasm";
    if (name.endsWith(".js")) return "text/javascript";
    if (name.endsWith(".html")) return "text/html; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace

EngineMovie::EngineMovie(QWidget* parent, EngineMovieFiles files)
    : files_(std::move(files)), view_(new QWebEngineView(parent)), bridge_(*this), alive_(std::make_shared<EngineMovie*>(this)) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (files_.ruffleFolder.isEmpty()) files_.ruffleFolder = exeDir + "/ruffle";
    if (files_.hostMovieFile.isEmpty()) files_.hostMovieFile = exeDir + "/movie_host.swf";
    hostMovie_ = readWholeFile(files_.hostMovieFile);

    view_->setContextMenuPolicy(Qt::NoContextMenu);
    auto* page = new QWebEnginePage(view_);
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    page->setBackgroundColor(Qt::black);
    channel_ = new QWebChannel(this);
    channel_->registerObject(QStringLiteral("bridge"), &bridge_);
    page->setWebChannel(channel_);
    view_->setPage(page);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus) onRenderProcessGone();
            });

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
    alive_.reset();
    if (view_) {
        view_->page()->setWebChannel(nullptr);
        delete view_.data();
    }
    delete channel_;
}

void EngineMovie::startPage() {
    if (pageStarted_) return;
    pageStarted_ = true;
    pageReady_ = false;
    if (!server_.isListening()) {
        std::cerr << "velnor movie: cannot open a loopback port for the engine\n";
        return;
    }
    server_.registerFile("engine.html", ":/velnor/engine/engine_page.html", contentTypeOf(".html"));
    server_.registerFile("engine_page.js", ":/velnor/engine/engine_page.js", contentTypeOf(".js"));
    server_.registerFile("qwebchannel.js", ":/qtwebchannel/qwebchannel.js", contentTypeOf(".js"));
    const QDir ruffle(files_.ruffleFolder);
    const QStringList names = ruffle.entryList({"*.js", "*.wasm"}, QDir::Files);
    if (!names.contains("ruffle.js"))
        std::cerr << "velnor movie: engine files missing in " << files_.ruffleFolder.toStdString() << "\n";
    for (const QString& name : names)
        server_.registerFile("ruffle/" + name, ruffle.filePath(name), contentTypeOf(name));
    view_->setUrl(QUrl(server_.baseUrl() + "engine.html"));
}

void EngineMovie::callPage(const char* function, const QJsonArray& args) {
    const QString script = QStringLiteral("velnor.%1.apply(null, %2);")
                               .arg(QLatin1String(function),
                                    QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
    if (pageReady_ && view_) {
        view_->page()->runJavaScript(script);
    } else {
        startPage();
        if (server_.isListening()) pendingCalls_.push_back(script);  // run once the page is ready
    }
}

void EngineMovie::setMovie(const Text& pathOrAddress) {
    movie_ = pathOrAddress;
    const int generation = ++generation_;
    haltedByUser_ = false;
    expectedFrames_ = 0;
    directLoaded_ = false;
    hostReadings_.reset(0);
    lastAdvanceAt_ = {};
    estimate_.clear();
    holdTimer_.stop();
    loadWatch_.stop();

    if (isWebAddress(pathOrAddress)) {
        // The movie shown so far halts while the new one is on its way.
        if (mode_ != Mode::None) callPage("stop", {});
        std::weak_ptr<EngineMovie*> alive = alive_;
        fetchWebLesson(pathOrAddress, [alive, generation](ByteSet bytes) {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app) return;  // the program is ending
            QMetaObject::invokeMethod(
                app,
                [alive, generation, bytes = std::move(bytes)] {
                    if (auto self = alive.lock()) (*self)->onLessonBytes(generation, bytes);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    const auto bytes = readLocalLesson(pathOrAddress);
    if (!bytes) return fail("cannot read the file");
    onLessonBytes(generation, *bytes);
}

void EngineMovie::onLessonBytes(int generation, const ByteSet& bytes) {
    if (generation != generation_) return;  // a later setMovie has taken over
    if (bytes.empty()) return fail(isWebAddress(movie_) ? "cannot fetch the address" : "empty file");
    const auto info = readSwfInfo(bytes);
    if (!info) return fail("not an SWF movie");
    if (info->tagsTruncated || info->frameCount == 0) return fail("truncated or damaged SWF movie");

    const QString lessonName = QStringLiteral("lesson-%1.swf").arg(generation);
    server_.registerBytes(lessonName, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<qsizetype>(bytes.size())),
                          "application/x-shockwave-flash");
    if (!lessonName_.isEmpty() && lessonName_ != lessonName) server_.unregister(lessonName_);
    lessonName_ = lessonName;
    const QString lessonUrl = server_.baseUrl() + lessonName;

    expectedFrames_ = info->frameCount;
    loadWatch_.start();
    lessonRate_ = info->frameRate() > 0 ? info->frameRate() : 24.0;
    const auto background = lessonBackground(bytes);
    const QJsonValue backgroundArg = background ? QJsonValue(QString::fromStdString(*background)) : QJsonValue();

    if (info->actionScript3) {
        mode_ = Mode::Direct;
        hostReady_ = false;
        hostKey_.reset();
        estimate_.setLoop(loop_);
        callPage("loadDirect", {generation, lessonUrl, backgroundArg});
        return;
    }

    hostReadings_.reset(expectedFrames_);
    const HostKey key{info->stage.width > 0 ? info->stage.width : 550,
                      info->stage.height > 0 ? info->stage.height : 400,
                      static_cast<std::uint16_t>(info->frameRateFixed ? info->frameRateFixed : 24 * 256),
                      background.value_or("")};
    if (mode_ == Mode::Host && hostReady_ && hostKey_ == key) {
        callPage("loadInPlace", {generation, lessonUrl});
        return;
    }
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
    callPage("loadHost", {generation, server_.baseUrl() + hostName, lessonUrl, key.frameRateFixed / 256.0,
                          backgroundArg, !loop_});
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

void EngineMovie::onPageReady() {
    pageReady_ = true;
    auto calls = std::move(pendingCalls_);
    pendingCalls_.clear();
    for (const QString& script : calls) view_->page()->runJavaScript(script);
}

void EngineMovie::onHostReady(int generation) {
    if (generation == generation_ && mode_ == Mode::Host) hostReady_ = true;
}

void EngineMovie::onReport(int generation, int frame, int total, int bytesLoaded, int bytesTotal) {
    if (generation != generation_ || mode_ != Mode::Host) return;
    const bool arrived = !hostReadings_.loaded();
    hostReadings_.onReport({frame, total, bytesLoaded, bytesTotal});
    if (hostReadings_.advancing()) lastAdvanceAt_ = EstimatedReadings::Clock::now();
    // A Stop that came while the lesson was on its way found nothing to halt, and the
    // engine starts every lesson on arrival: halt it now.
    if (arrived && hostReadings_.loaded() && haltedByUser_) callPage("stop", {});
}

void EngineMovie::onMetadata(int generation, int frames, double frameRate) {
    if (generation != generation_ || mode_ != Mode::Direct) return;
    if (frames > 0) expectedFrames_ = frames;
    directLoaded_ = true;
    const auto now = EstimatedReadings::Clock::now();
    estimate_.start(frameRate > 0 ? frameRate : lessonRate_, expectedFrames_, now);
    if (haltedByUser_) {
        estimate_.pause(now);
        callPage("stop", {});  // as for the host movie: the engine started it on arrival
    }
    scheduleHoldAtEnd();
}

void EngineMovie::onPageFailed(int generation, const QString& why) {
    if (generation == generation_ && mode_ != Mode::None) fail("the engine failed: " + why.toStdString());
}

void EngineMovie::onRenderProcessGone() {
    std::cerr << "velnor movie: the engine's page stopped while playing " << displayName(movie_)
              << "; it starts again empty\n";
    forgetLesson();
    pendingCalls_.clear();
    pageReady_ = false;
    // A fresh page right away, so that the next lesson plays without waiting.
    if (view_) view_->setUrl(QUrl(server_.baseUrl() + "engine.html"));
}

void EngineMovie::scheduleHoldAtEnd() {
    holdTimer_.stop();
    if (mode_ != Mode::Direct || loop_ || haltedByUser_) return;
    const auto left = estimate_.untilLastFrame(EstimatedReadings::Clock::now());
    holdTimer_.start(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1);
}

void EngineMovie::setLoop(bool loop) {
    if (loop == loop_) return;  // the player writes Loop on every tick in loop-one mode
    loop_ = loop;
    estimate_.setLoop(loop);
    if (mode_ == Mode::Host) callPage("setHold", {!loop});
    scheduleHoldAtEnd();
}

int EngineMovie::totalFrames() const {
    // Only a lesson the engine has really loaded counts: one it cannot play reads 0.
    switch (mode_) {
        case Mode::Host: return hostReadings_.loaded() ? expectedFrames_ : 0;
        case Mode::Direct: return directLoaded_ ? expectedFrames_ : 0;
        case Mode::None: break;
    }
    return 0;
}

int EngineMovie::currentFrame() const {
    switch (mode_) {
        case Mode::Host: return hostReadings_.frame();
        case Mode::Direct: return estimate_.frame(EstimatedReadings::Clock::now());
        case Mode::None: break;
    }
    return 0;
}

bool EngineMovie::isPlaying() const {
    if (haltedByUser_) return false;
    switch (mode_) {
        case Mode::Host:
            return hostReadings_.advancing() ||
                   (hostReadings_.loaded() && EstimatedReadings::Clock::now() - lastAdvanceAt_ < kAdvanceGrace);
        case Mode::Direct: return estimate_.playing(EstimatedReadings::Clock::now());
        case Mode::None: break;
    }
    return false;
}

void EngineMovie::play() {
    haltedByUser_ = false;
    if (mode_ == Mode::None) return;
    callPage("play", {});
    estimate_.resume(EstimatedReadings::Clock::now());
    scheduleHoldAtEnd();
}

void EngineMovie::stop() {
    haltedByUser_ = true;
    if (mode_ == Mode::None) return;
    callPage("stop", {});
    estimate_.pause(EstimatedReadings::Clock::now());
    holdTimer_.stop();
}

void EngineMovie::setGeometry(const Rect& r) {
    if (view_) view_->setGeometry(r.left, r.top, r.width, r.height);
}

void EngineMovie::setVisible(bool visible) {
    if (view_) view_->setVisible(visible);
}

}  // namespace velnor::engine
