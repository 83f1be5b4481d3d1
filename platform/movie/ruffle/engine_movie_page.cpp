#include <signal.h>

#include <iostream>
#include <random>

#include <QDir>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/movie/ruffle/engine_movie_impl.h"
#include "platform/movie/ruffle/engine_web_page.h"
#include "platform/movie/ruffle/lesson_bytes.h"

// The engine's pages, served by the loopback server. Every lesson plays in a page of
// its own, made ahead while the lesson before plays: whatever a lesson defines,
// replaces or schedules in its page ends with that page, and the next lesson's address
// and folder are never in a page an earlier lesson could reach. The pages share one
// renderer process (the engine's code is compiled there once): when it crashes, every
// page ends with it, and a page stuck in an endless script holds every page, so the
// watchdog ends that process.

namespace velnor::engine {
namespace {

QByteArray contentTypeOf(const QString& name) {
    if (name.endsWith(".wasm")) return "application/wasm";
    if (name.endsWith(".js")) return "text/javascript";
    if (name.endsWith(".html")) return "text/html; charset=utf-8";
    return "application/octet-stream";
}

const QString kPageName = QStringLiteral("engine.html");
const QString kHostName = QStringLiteral("host.swf");
// How long a page retired after a breakdown may take to deliver its last traces, and
// how long the page of the lesson before may stay when the next lesson does not show.
constexpr int kFlushBoundMs = 1000;
constexpr int kLeftPageBoundMs = 1000;

// A folder name no other page can guess: a page's lesson is served there.
QString unguessableFolder(int id) {
    static std::random_device device;
    return QStringLiteral("p%1-%2%3").arg(id).arg(device(), 8, 16, QChar('0')).arg(device(), 8, 16, QChar('0'));
}

// Passes what one page's bridge says on to the control, naming the page.
class PageListener final : public EngineBridgeListener {
public:
    PageListener(EngineMovie& movie, int page) : movie_(movie), page_(page) {}
    void onPageReady() override { movie_.onPageReady(page_); }
    void onHostReady(int) override { movie_.onHostReady(page_); }
    void onReport(int g, int f, int t, int l, int s) override { movie_.onReport(page_, g, f, t, l, s); }
    void onMetadata(int g, int frames) override { movie_.onMetadata(page_, g, frames); }
    void onPageFailed(int g, const QString& why) override { movie_.onPageFailed(page_, g, why); }
    void onDoubleClick() override { movie_.onDoubleClick(page_); }
    void onTrace(int g, const QString& message) override { movie_.onTrace(page_, g, message); }
    void onFlushed(int) override { movie_.onFlushed(page_); }

private:
    EngineMovie& movie_;
    int page_;
};

// The channel, bridge and listener of one page, owned by the page.
class PageGlue : public QObject {
public:
    PageGlue(QObject* page, EngineMovie& movie, int id)
        : QObject(page), listener_(movie, id), bridge_(listener_), channel_(this) {
        channel_.registerObject(QStringLiteral("bridge"), &bridge_);
    }
    QWebChannel& channel() { return channel_; }

private:
    PageListener listener_;
    EngineBridge bridge_;
    QWebChannel channel_;
};

}  // namespace

void keepEngineFilesBetweenPages() {
    // The engine's own files (its 14 MB of WebAssembly among them) have the same
    // addresses in every page of a run and are served as cacheable. The pages' profile
    // keeps its cache in memory, where an entry may take an eighth of the cache: by
    // default the WebAssembly did not fit, and every page fetched it again. (A lesson's
    // files and the host movie are never cached: they are served anew to each page.)
    constexpr int kEngineFilesCacheBytes = 128 << 20;
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (profile->httpCacheMaximumSize() < kEngineFilesCacheBytes) profile->setHttpCacheMaximumSize(kEngineFilesCacheBytes);
}

bool EngineMovie::startEngine() {
    if (engineStarted_) return server_.isListening();
    engineStarted_ = true;
    if (!server_.isListening()) {
        std::cerr << "velnor movie: cannot open a loopback port for the engine\n";
        return false;
    }
    server_.registerFile(kPageName, ":/velnor/engine/engine_page.html", contentTypeOf(".html"));
    server_.registerFile("engine_config.js", ":/velnor/engine/engine_config.js", contentTypeOf(".js"));
    server_.registerFile("engine_page.js", ":/velnor/engine/engine_page.js", contentTypeOf(".js"));
    server_.registerBytes(kHostName, hostMovie_, "application/x-shockwave-flash");
    const QDir ruffle(files_.ruffleFolder);
    const QStringList names = ruffle.entryList({"*.js", "*.wasm"}, QDir::Files);
    if (!names.contains("ruffle.js"))
        std::cerr << "velnor movie: engine files missing in " << files_.ruffleFolder.toStdString() << "\n";
    for (const QString& name : names)
        server_.registerFile("ruffle/" + name, ruffle.filePath(name), contentTypeOf(name));
    return true;
}

std::unique_ptr<EnginePage> EngineMovie::makePage() {
    auto slot = std::make_unique<EnginePage>();
    slot->id = ++nextPageId_;
    slot->folder = unguessableFolder(slot->id);
    const QUrl own(server_.baseUrl() + kPageName);
    auto* page = new EngineWebPage(this, own);
    slot->page = page;
    auto* glue = new PageGlue(page, *this, slot->id);
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    page->setBackgroundColor(Qt::black);
    setUpEnginePage(*page, glue->channel());
    const int id = slot->id;
    // Queued: a page made while the browser engine still tells its pages that their
    // shared process ended would be told so too, and be made anew again and again.
    connect(
        page, &QWebEnginePage::renderProcessTerminated, this,
        [this, id](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status != QWebEnginePage::NormalTerminationStatus) onRenderProcessGone(id);
        },
        Qt::QueuedConnection);
    connect(page, &EngineWebPage::enginePanicked, this, [this, id] { onEnginePanicked(id); });
    page->load(own);
    if (backView_) {
        backView_->setPage(page);
        backView_->show();
        backView_->lower();  // a view draws its page in a child widget it makes anew
    }
    return slot;
}

EnginePage* EngineMovie::pageById(int id) {
    if (current_ && current_->id == id) return current_.get();
    if (spare_ && spare_->id == id) return spare_.get();
    for (auto& page : retiring_)
        if (page->id == id) return page.get();
    return nullptr;
}

std::unique_ptr<EnginePage> EngineMovie::takeSpare() {
    spareTimer_.stop();
    if (!spare_) spare_ = makePage();
    return std::move(spare_);
}

void EngineMovie::makeSpareSoon() {
    if (spare_ || spareTimer_.isActive()) return;
    // Two pages that compiled the engine at once, while no page of the renderer had it
    // compiled yet, left the renderer compiling it anew for every later page, for the
    // rest of the run (about a second of processor time a page instead of a few tenths,
    // measured). A page made once one holds the compiled engine takes it from there.
    if (!engineCompiled_) {
        spareWanted_ = true;
        return;
    }
    spareWanted_ = false;
    spareTimer_.start(0);
}

void EngineMovie::onLessonShown() {
    // Not at once: what the lesson's arrival sets off (the player reading its first
    // frame) comes first.
    if (!afterShownTimer_.isActive()) afterShownTimer_.start(kAfterShownMs);
}

void EngineMovie::showPage(std::unique_ptr<EnginePage> next, bool flushTraces) {
    auto old = std::move(current_);
    current_ = std::move(next);
    renewalWhenEnded_ = nullptr;  // for the page shown so far
    if (view_) view_->setPage(current_->page);
    if (backView_) backView_->lower();
    if (old) retire(std::move(old), flushTraces);
}

void EngineMovie::retire(std::unique_ptr<EnginePage> page, bool flushTraces) {
    // What it served ends with it, a lesson served from its bytes included.
    server_.unregister(page->folder);
    if (!page->page) return;
    // Nothing of it reaches the control any more: not its panic, not its crash.
    page->page->disconnect(this);
    if (flushTraces && traceLog_.enabled() && page->ready && page->generation != 0) {
        // Traces the engine gave out before the breakdown may still be on their way:
        // the page ends once a message sent behind them has come, or after a bound.
        page->flushing = true;
        page->page->runJavaScript(QStringLiteral("velnorRelayFlush(0);"), QWebEngineScript::ApplicationWorld);
        const int id = page->id;
        QTimer::singleShot(kFlushBoundMs, this, [this, id] { endRetired(id); });
        retiring_.push_back(std::move(page));
        return;
    }
    // It ends once the next lesson shows (endLeftPages), not now: the shared renderer
    // takes a while to tear a page down, and the next lesson's page would wait for it.
    // Until then it says nothing (no channel), sounds nothing and, out of every view,
    // runs no frames; its folder has gone above.
    page->page->setWebChannel(nullptr);
    page->page->setAudioMuted(true);
    const int id = page->id;
    QTimer::singleShot(kLeftPageBoundMs, this, [this, id] { endRetired(id); });
    retiring_.push_back(std::move(page));
}

void EngineMovie::endLeftPages() {
    std::erase_if(retiring_, [this](const std::unique_ptr<EnginePage>& page) {
        if (page->flushing) return false;
        endPage(*page);
        return true;
    });
}

void EngineMovie::endPage(EnginePage& page) {
    server_.unregister(page.folder);
    if (!page.page) return;
    page.page->disconnect(this);
    page.page->setWebChannel(nullptr);
    page.page->deleteLater();
    page.page = nullptr;
}

void EngineMovie::onFlushed(int id) { endRetired(id); }

void EngineMovie::endRetired(int id) {
    for (auto it = retiring_.begin(); it != retiring_.end(); ++it) {
        if ((*it)->id != id) continue;
        endPage(**it);
        retiring_.erase(it);
        return;
    }
}

void EngineMovie::prepareHost(EnginePage& page, int forcedRateFixed, const QString& base) {
    page.prepared = true;
    page.hostReady = false;
    page.forcedRateFixed = forcedRateFixed;
    page.base = base;
    const QJsonValue rate = forcedRateFixed ? QJsonValue(forcedRateFixed / 256.0) : QJsonValue();
    callOn(page, "prepare", {server_.baseUrl() + kHostName, base, rate, QJsonValue()});
}

void EngineMovie::handOver(EnginePage& page) {
    // Only when the host is known ready: until then no lesson has been in this page, and
    // a later lesson may still have it.
    if (!page.hostReady || page.lessonUrl.isEmpty() || page.generation != generation_ || mode_ != Mode::Host) return;
    page.handedOver = true;
    callOn(page, "start", {page.generation, page.lessonUrl, !loop_});
    page.lessonUrl.clear();
}

void EngineMovie::callOn(EnginePage& page, const char* function, const QJsonArray& args) {
    const QString script = QStringLiteral("velnor.%1.apply(null, %2);")
                               .arg(QLatin1String(function),
                                    QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
    if (!page.page) return;
    if (page.ready) page.page->runJavaScript(script);
    else page.pendingCalls.push_back(script);  // run once the page is ready
}

void EngineMovie::callPage(const char* function, const QJsonArray& args) {
    if (current_) callOn(*current_, function, args);
}

void EngineMovie::onPageReady(int id) {
    EnginePage* page = pageById(id);
    if (!page || page->ready || !page->page) return;
    page->ready = true;
    if (traceLog_.enabled()) page->page->runJavaScript(QStringLiteral("velnor.setTracing(true);"));
    page->page->runJavaScript(QStringLiteral("velnor.setScriptBound(%1);").arg(kEngineScriptBoundMs / 1000));
    // A page made ahead loads the host at once, for a lesson of its own rate from its
    // own folder: the common case.
    if (!page->prepared) prepareHost(*page, 0, server_.baseUrl() + page->folder + "/");
    auto calls = std::move(page->pendingCalls);
    page->pendingCalls.clear();
    for (const QString& script : calls) page->page->runJavaScript(script);
}

void EngineMovie::onRenderProcessGone(int id) {
    if (isCurrent(id)) {
        // The page made ahead ran in the same process (the pages share one): it ended
        // too, and with it the compiled engine.
        engineCompiled_ = false;
        dropSpare();
        return renewPage(renewalWhenEnded_ ? renewalWhenEnded_ : "the engine's page stopped", false);
    }
    if (spare_ && spare_->id == id) {
        engineCompiled_ = false;
        dropSpare();
        makeSpareSoon();
    }
}

void EngineMovie::dropSpare() {
    spareTimer_.stop();
    if (!spare_) return;
    endPage(*spare_);
    spare_.reset();
}

bool EngineMovie::endStuckRenderer(EnginePage& page) {
    const qint64 pid = page.page ? page.page->renderProcessPid() : 0;
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGKILL) != 0) return false;
    // The page made ahead was in that process; the next is made once it is known ended.
    engineCompiled_ = false;
    dropSpare();
    return true;
}

void EngineMovie::onEnginePanicked(int id) {
    // The engine reports its breakdown more than once; the first renews the page, and
    // the page's connection is cut then.
    if (isCurrent(id)) renewPage("the engine broke down", true);
}

void EngineMovie::renewPage(const char* why, bool flushTraces) {
    std::cerr << "velnor movie: " << why << " while playing " << displayName(movie_) << "; it starts again empty\n";
    forgetLesson();
    if (!view_ || !startEngine()) return;
    showPage(takeSpare(), flushTraces);
    makeSpareSoon();
}

}  // namespace velnor::engine
