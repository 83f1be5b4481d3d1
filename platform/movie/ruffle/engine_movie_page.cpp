#include <iostream>

#include <QDir>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/movie/ruffle/engine_memory.h"
#include "platform/movie/ruffle/engine_movie_impl.h"
#include "platform/movie/ruffle/engine_web_page.h"
#include "platform/movie/ruffle/lesson_bytes.h"

// The engine's page: served by the loopback server, started at the first call, and
// made anew when its process stops.

namespace velnor::engine {
namespace {

QByteArray contentTypeOf(const QString& name) {
    if (name.endsWith(".wasm")) return "application/wasm";
    if (name.endsWith(".js")) return "text/javascript";
    if (name.endsWith(".html")) return "text/html; charset=utf-8";
    return "application/octet-stream";
}

// How much the engine's page process may grow over what it held with its first lesson
// before the page is made anew between two lessons. The engine keeps a little of every
// lesson it loaded; a fresh page starts from nothing.
constexpr long long kEnginePageGrowthLimit = 32ll << 20;

}  // namespace

QWebEnginePage* EngineMovie::makePage() {
    auto* page = new EngineWebPage(view_, [this] { onEnginePanicked(); });
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    page->setBackgroundColor(Qt::black);
    setUpEnginePage(*page, *channel_);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus) onRenderProcessGone();
            });
    return page;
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

void EngineMovie::onPageReady() {
    pageReady_ = true;
    if (traceLog_.enabled()) view_->page()->runJavaScript(QStringLiteral("velnor.setTracing(true);"));
    auto calls = std::move(pendingCalls_);
    pendingCalls_.clear();
    for (const QString& script : calls) view_->page()->runJavaScript(script);
}

void EngineMovie::onRenderProcessGone() { renewPage("the engine's page stopped"); }

void EngineMovie::onEnginePanicked() {
    // The engine reports its breakdown more than once; the first renews the page.
    if (!pageReady_) return;
    // A lesson asked for while the lesson before was breaking the engine never got
    // its chance: it gets one in the fresh page. One that breaks it itself gets one only.
    const bool retry = !movie_.empty() && totalFrames() == 0 && retriedGeneration_ != generation_;
    renewPage("the engine broke down");
    if (!retry) return;
    setMovie(movie_);
    retriedGeneration_ = generation_;
}

void EngineMovie::renewPage(const char* why) {
    if (why) std::cerr << "velnor movie: " << why << " while playing " << displayName(movie_) << "; it starts again empty\n";
    forgetLesson();
    pendingCalls_.clear();
    pageReady_ = false;
    pageMemoryAtStart_.reset();
    if (!view_) return;
    // A new page object, not only a new document: its engine process starts afresh and
    // the old one, with all it kept, ends with the old page.
    QWebEnginePage* old = view_->page();
    view_->setPage(makePage());
    old->disconnect(this);
    old->setWebChannel(nullptr);
    old->deleteLater();
    // At once, so that the next lesson plays without waiting.
    view_->setUrl(QUrl(server_.baseUrl() + "engine.html"));
}

void EngineMovie::renewPageIfGrown() {
    if (!pageReady_ || !view_) return;
    const auto now = residentBytesOfProcess(view_->page()->renderProcessPid());
    if (!now) return;
    if (!pageMemoryAtStart_) {
        pageMemoryAtStart_ = *now;
        return;
    }
    if (*now - *pageMemoryAtStart_ > kEnginePageGrowthLimit) renewPage(nullptr);
}

}  // namespace velnor::engine
