/*
 * Totals CPU ticks and PSS over this process and every descendant by reading /proc, and hosts a
 * bare Ruffle page served from a loopback server, for comparison with the control. allProcesses
 * parses every /proc/<pid>/stat once per call, and treePids walks parent links from getpid().
 * waitUntil turns the Qt event loop with short sleeps. BarePage relies on it twice: to wait for
 * its own page in the constructor, and to wait for each movie's "bare:loaded" console message in
 * loadAndWait.
 */
#include "bench/engine_bench_support.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/movie/ruffle/loopback_file_server.h"
#include "platform/movie/ruffle/page_gate.h"

namespace velnor::bench {
namespace {

struct ProcStat {
    int pid = 0, ppid = 0;
    unsigned long long ticks = 0;
};

std::vector<ProcStat> allProcesses() {
    std::vector<ProcStat> out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only all-digit entries are process folders, so names such as "self" are skipped; a
        // process that ends before its stat is read fails getline and is skipped too.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        // The command name in parentheses may itself hold spaces or ')', so the fields after it
        // are found from the last ')'; close + 2 skips the ") ".
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        ProcStat s;
        s.pid = std::stoi(name);
        rest >> state >> s.ppid;
        std::string skip;
        // Fields 3 and 4 were state and ppid; skipping fields 5 to 13 leaves utime (14), stime
        // (15), cutime (16) and cstime (17) next.
        for (int field = 5; field <= 13; ++field) rest >> skip;
        // Its own time and that of its children already ended and waited for: a page's
        // renderer that ended during a measure still counts (the zygote reaps them).
        unsigned long long utime = 0, stime = 0, cutime = 0, cstime = 0;
        rest >> utime >> stime >> cutime >> cstime;
        s.ticks = utime + stime + cutime + cstime;
        out.push_back(s);
    }
    return out;
}

// Breadth-first over a parent-to-children multimap. It indexes instead of iterating because
// push_back can reallocate. Example: self 100 with children 101 and 102, and 105 under 101, gives
// [100, 101, 102, 105].
std::vector<int> treePids(const std::vector<ProcStat>& all) {
    std::multimap<int, int> children;
    for (const auto& p : all) children.emplace(p.ppid, p.pid);
    std::vector<int> tree{getpid()};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        auto [from, to] = children.equal_range(tree[i]);
        for (auto it = from; it != to; ++it) tree.push_back(it->second);
    }
    return tree;
}

}  // namespace

double processTreeCpuSeconds() {
    const auto all = allProcesses();
    const auto tree = treePids(all);
    unsigned long long ticks = 0;
    for (const auto& p : all)
        if (std::find(tree.begin(), tree.end(), p.pid) != tree.end()) ticks += p.ticks;
    // Ticks are in clock ticks: 250 ticks at 100 per second gives 2.5 s.
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long long processTreePssBytes() {
    long long total = 0;
    for (int pid : treePids(allProcesses())) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("Pss:", 0) == 0) {
                // stoll skips the leading spaces and stops at " kB": "Pss:   1234 kB" adds
                // 1263616. A process without a readable smaps_rollup adds nothing.
                total += std::stoll(line.substr(4)) * 1024;  // "Pss:   1234 kB"
                break;
            }
        }
    }
    return total;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // done is checked before the clock, so a condition already true returns true even with a
    // timeout of 0. Each turn handles events for up to 5 ms, then sleeps 0.5 ms.
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

void pumpEvents(int ms) {
    // The condition is never true, so this always runs the full time.
    waitUntil([] { return false; }, ms);
}

namespace {

// loadAndWait compares loadedCount before and after a load; "bare:ready" and other messages are
// ignored.
class ConsolePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    int loadedCount = 0;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (message == QLatin1String("bare:loaded")) ++loadedCount;
    }
};

// The player is created on the first bareLoad and reused, and each later call loads into it. Its
// loadedmetadata listener is added once, so every load logs "bare:loaded" once.
const char* kBarePage = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<style>html,body{margin:0;width:100%;height:100%;overflow:hidden;background:#000}
#stage,#stage>*{display:block;width:100%;height:100%}</style>
<script>window.RufflePlayer={config:{publicPath:"ruffle/",polyfills:false}};</script>
<script src="ruffle/ruffle.js"></script></head><body><div id="stage"></div><script>
let player = null;
window.bareLoad = (url) => {
  if (!player) {
    player = window.RufflePlayer.newest().createPlayer();
    document.getElementById("stage").appendChild(player);
    player.addEventListener("loadedmetadata", () => console.log("bare:loaded"));
  }
  player.ruffle().load({url, autoplay: "on", unmuteOverlay: "hidden", splashScreen: false,
                        contextMenu: "off", allowScriptAccess: true, letterbox: "on"});
};
console.log("bare:ready");
</script></body></html>)";

}  // namespace

struct BarePage::Parts {
    engine::LoopbackFileServer server;
    QWebEngineView* view = nullptr;
    ConsolePage* page = nullptr;
    bool ready = false;
    // Numbers the served movies; loadAndWait increments it before naming each one.
    int serial = 0;
};

BarePage::BarePage(QWidget* parent, const QString& ruffleFolder) : parts_(std::make_unique<Parts>()) {
    parts_->server.registerBytes("bare.html", kBarePage, "text/html; charset=utf-8");
    const QDir ruffle(ruffleFolder);
    for (const QString& name : ruffle.entryList({"*.js", "*.wasm"}, QDir::Files))
        parts_->server.registerFile("ruffle/" + name, ruffle.filePath(name),
                                    name.endsWith(".wasm") ? "application/wasm" : "text/javascript");
    // Its requests pass the gate of the process's engine pages, like every page's.
    engine::startEnginePagesGate();
    engine::reachable_origins::add(engine::originOf(QUrl(parts_->server.baseUrl())));
    parts_->view = new QWebEngineView(parent);
    parts_->page = new ConsolePage(parts_->view);
    parts_->page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    parts_->view->setPage(parts_->page);
    parts_->view->setGeometry(0, 0, 550, 400);
    parts_->view->show();
    // The view is the context object, so this connection ends when the destructor deletes the
    // view.
    QObject::connect(parts_->page, &QWebEnginePage::loadFinished, parts_->view, [this](bool) { parts_->ready = true; });
    parts_->view->setUrl(QUrl(parts_->server.baseUrl() + "bare.html"));
    // The result is not checked: the constructor returns after 20 s whether or not the page
    // finished.
    waitUntil([this] { return parts_->ready; }, 20000);
}

BarePage::~BarePage() {
    // The page is a child of the view, so it goes with it.
    delete parts_->view;
    engine::reachable_origins::remove(engine::originOf(QUrl(parts_->server.baseUrl())));
}

bool BarePage::loadAndWait(const std::string& bytes, int timeoutMs) {
    const QString name = QStringLiteral("movie-%1.swf").arg(++parts_->serial);
    parts_->server.registerBytes(name, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                 "application/x-shockwave-flash");
    const int before = parts_->page->loadedCount;
    parts_->page->runJavaScript(QStringLiteral("bareLoad('%1');").arg(parts_->server.baseUrl() + name));
    const bool loaded = waitUntil([&] { return parts_->page->loadedCount > before; }, timeoutMs);
    // This unregisters the previous movie, so only the one now playing stays served. Example: the
    // third call serves movie-3.swf and unregisters movie-2.swf. On the first call the name is
    // movie-0.swf, which no call registered.
    parts_->server.unregister(QStringLiteral("movie-%1.swf").arg(parts_->serial - 1));
    return loaded;
}

}  // namespace velnor::bench
