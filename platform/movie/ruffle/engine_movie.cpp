#include "platform/movie/ruffle/engine_movie_impl.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QWebEngineView>

#include "platform/movie/ruffle/lesson_bytes.h"
#include "platform/movie/ruffle/page_gate.h"

// The control's life and its view. Its other concerns live in engine_movie_page.cpp (the
// engine's pages), engine_movie_loads.cpp (getting a lesson to the engine),
// engine_movie_bridge.cpp (what the page reports) and engine_movie_readings.cpp (frames,
// playing, play and stop).

namespace velnor {
namespace {

// Every connection of the browser engine goes through the page gate, loopback ones too
// (the browser engine would otherwise go to 127.0.0.1 and localhost directly); a proxy
// setting of the environment's own would undo it and is dropped. A frame's WebRTC relay
// over TCP connects through the proxy as well, where no request filter sees it.
QByteArray throughThePageGate(const QByteArray& engineFlags) {
    QList<QByteArray> kept;
    for (const QByteArray& flag : engineFlags.split(' '))
        if (!flag.startsWith("--proxy-") && !flag.startsWith("--no-proxy-server")) kept << flag;
    // Without a loopback port the engine's own server cannot open one either, and no
    // page loads.
    const std::optional<quint16> gatePort = engine::enginePagesGatePort();
    if (!gatePort) std::cerr << "velnor movie: cannot open a loopback port for the engine's gate\n";
    kept << "--proxy-server=http://127.0.0.1:" + QByteArray::number(gatePort.value_or(0))
         << "--proxy-bypass-list=<-loopback>";
    return kept.join(' ');
}

// All engine pages are served by one loopback server, one site: the browser engine
// then runs them in one renderer process instead of starting a process per page, and
// that process compiles the engine's WebAssembly once and keeps it for every later
// page. (What this asks of the watchdog and of a crash: see engine_movie_page.cpp.)
void runEnginePagesInOneRenderer(QByteArray& engineFlags) {
    if (!engineFlags.contains("--process-per-site")) engineFlags += " --process-per-site";
}

}  // namespace

void prepareEngineEnvironment() {
    // Chromium refuses to start as root with its sandbox on; others keep it.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A lesson's page sends no WebRTC traffic over UDP (STUN, peers), which no request
    // filter sees; the pages also get no WebRTC constructors (engine_no_peers.js).
    QByteArray engineFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!engineFlags.contains("--force-webrtc-ip-handling-policy"))
        engineFlags += " --force-webrtc-ip-handling-policy=disable_non_proxied_udp";
    engineFlags = throughThePageGate(engineFlags);
    runEnginePagesInOneRenderer(engineFlags);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", engineFlags.trimmed());
    // The browser engine's own diagnostics (its context dump, GPU and WebGL errors, its
    // log) are for whoever debugs the engine: shown only with VELNOR_ENGINE_DEBUG set.
    if (std::getenv("VELNOR_ENGINE_DEBUG") == nullptr) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--log-level")) flags += " --log-level=3";  // fatal only
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
        // Lower in priority than QT_LOGGING_RULES, which still decides when set.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext*=false"));
        // Said by the browser engine, uncategorised, whenever it runs as root.
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text == QLatin1String("Sandboxing disabled by user.")) return;
            if (previous) previous(type, context, text);
            else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        });
    }
}

std::unique_ptr<MovieControl> createEngineMovie(QWidget* parent, EngineMovieFiles files) {
    return std::make_unique<engine::EngineMovie>(parent, std::move(files));
}

}  // namespace velnor

namespace velnor::engine {
namespace {

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

EngineMovie::EngineMovie(QWidget* parent, EngineMovieFiles files)
    : files_(std::move(files)), traceLog_(std::cerr, LessonTraceLog::enabledByEnvironment()) {
    // Before any view: the browser engine reads its cache's bounds when a view first uses
    // it, and sends a page's first request through the gate.
    engine::startEnginePagesGate();
    keepEngineFilesBetweenPages();
    view_ = new QWebEngineView(parent);
    backView_ = new QWebEngineView(view_);
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (files_.ruffleFolder.isEmpty()) files_.ruffleFolder = exeDir + "/ruffle";
    if (files_.hostMovieFile.isEmpty()) files_.hostMovieFile = exeDir + "/movie_host.swf";
    hostMovie_ = readWholeFile(files_.hostMovieFile);

    view_->setContextMenuPolicy(Qt::NoContextMenu);
    backView_->setContextMenuPolicy(Qt::NoContextMenu);
    backView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    backView_->setFocusPolicy(Qt::NoFocus);
    backView_->lower();  // under the view's own drawing of its page

    answerWatch_.setSingleShot(true);
    connect(&answerWatch_, &QTimer::timeout, this, [this] { onAnswerMissing(); });
    spareTimer_.setSingleShot(true);
    connect(&spareTimer_, &QTimer::timeout, this, [this] {
        if (!spare_ && startEngine()) spare_ = makePage();
    });

    afterShownTimer_.setSingleShot(true);
    connect(&afterShownTimer_, &QTimer::timeout, this, [this] {
        endLeftPages();
        makeSpareSoon();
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
    for (auto* slot : {&current_, &spare_})
        if (*slot) endPage(**slot);
    for (auto& page : retiring_) endPage(*page);
    delete view_.data();  // and the view behind it
}

void EngineMovie::setGeometry(const Rect& r) {
    if (view_) view_->setGeometry(r.left, r.top, r.width, r.height);
    if (backView_) backView_->setGeometry(0, 0, r.width, r.height);
}

void EngineMovie::setVisible(bool visible) {
    if (view_) view_->setVisible(visible);
}

}  // namespace velnor::engine
