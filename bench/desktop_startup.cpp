// Desktop start-up figures, as a plain program (it runs copies of itself):
//   - time from process start to MainWindow's first paint, against a bare Qt window of the
//     same size shown the same way in the same run (median of several starts each);
//   - resident memory of the program once MainWindow has been painted;
//   - CPU used by the idle MainWindow, its 10 ms usage clock counting, and by a bare window
//     with a 10 ms timer that does nothing (what such a clock costs by itself), three rounds
//     of each, alternately; the difference is the program's own share.
//   - the same start to first paint when the update page cannot be read: its server refuses
//     the connection, cannot be reached, never takes the connection, or accepts it and never
//     answers, or the name server never answers the lookup of the page's host (run as root:
//     a private mount namespace points the resolver at a silent loopback server), against a
//     start with no update page address at all.
// Run it under an X server (xvfb-run -a bench/velnor_desktop_startup <program folder>).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "app/program_entry.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/files/program_folder.h"
#include "tests/support/silent_name_server.h"

namespace {

using Clock = std::chrono::steady_clock;

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reports on stdout once `window` has been painted for the first time.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> then) : window_(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == window_ && event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [this] { then_(); });  // after the paint has finished
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> then_;
    bool done_ = false;
};

// Reports the CPU used over `seconds` once the window has been painted, then ends.
void reportIdle(double seconds) {
    double before = cpuSeconds();
    auto start = Clock::now();
    QTimer::singleShot(static_cast<int>(seconds * 1000), [before, start] {
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("idle %.4f %.3f\n", cpuSeconds() - before, wall);
        std::fflush(stdout);
        std::_Exit(0);
    });
}

// A bare frameless window; with idle seconds above 0 it also runs a precise 10 ms timer
// that does nothing, the platform's own cost of such a clock.
int childBare(int argc, char** argv, double idleSeconds) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.resize(1120, 700);
    QTimer clock;
    clock.setTimerType(Qt::PreciseTimer);
    if (idleSeconds > 0) clock.start(10);
    FirstPaint watch(&window, [idleSeconds] {
        std::printf("painted %ld\n", residentKilobytes());
        std::fflush(stdout);
        if (idleSeconds <= 0) std::_Exit(0);
        reportIdle(idleSeconds);
    });
    window.show();
    return app.exec();
}

int childProgram(int argc, char** argv, const std::string& folder, double idleSeconds) {
    QApplication app(argc, argv);
    velnor::overrideProgramFolder(folder);
    velnor::DesktopBackend backend(folder + "/art");
    velnor::HandlerRegistry handlers;
    velnor::Runtime runtime(backend.platform(), handlers);
    backend.attach(&runtime);
    velnor::Program program{runtime, {}};
    velnor::assembleProgram(handlers, program);
    velnor::startProgram(program);
    FirstPaint watch(backend.windowWidget("MainWindow"), [idleSeconds] {
        std::printf("painted %ld\n", residentKilobytes());
        std::fflush(stdout);
        if (idleSeconds <= 0) std::_Exit(0);
        reportIdle(idleSeconds);
    });
    return app.exec();
}

struct ChildResult {
    double seconds = 0;
    long rssKb = 0;
    std::string rest;
};

// Starts this program as a child and times it until its first line; with
// `silentNameServer` the child's name lookups go to a server that never answers.
ChildResult runChild(const char* self, std::vector<std::string> args, bool silentNameServer = false) {
    int out[2];
    if (pipe(out) != 0) std::exit(1);
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        if (silentNameServer && velnor::testing::enterSilentNameServer() < 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(self)};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    close(out[1]);
    ChildResult result;
    std::string text;
    char c;
    bool first = true;
    while (read(out[0], &c, 1) == 1) {
        if (c == '\n' && first) {
            result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::sscanf(text.c_str(), "painted %ld", &result.rssKb);
            first = false;
            text.clear();
            continue;
        }
        text += c;
    }
    result.rest = text;
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The update page's address on a loopback port that never accepts: with a long backlog
// connections are made and never answered; with a full one of length 0 they are never
// even made (the connection requests are dropped, as a silent firewall does).
std::string neverAcceptingAddress(int backlog) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, backlog);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    for (int i = 0; backlog == 0 && i < 3; ++i) {  // fill the queue
        const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    usleep(200000);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/velnor/update.html";
}

// Start to first paint for each way the update page may fail, against no page at all.
void reportUpdatePageStarts(const char* self, const std::string& folder, int starts) {
    const std::pair<const char*, std::string> cases[] = {
        {"no update page address", ""},
        {"server refuses the connection", "http://127.0.0.1:1/velnor/update.html"},
        {"server unreachable (no route)", "http://192.0.2.1/velnor/update.html"},
        {"server never takes the connection", neverAcceptingAddress(0)},
        {"server accepts and never answers", neverAcceptingAddress(64)},
    };
    double without = 0;
    for (const auto& [what, address] : cases) {
        setenv("VELNOR_UPDATE_PAGE", address.c_str(), 1);
        std::vector<double> times;
        for (int i = 0; i < starts; ++i) times.push_back(runChild(self, {"--child-program", folder, "0"}).seconds);
        const double m = median(times);
        if (address.empty()) without = m;
        std::printf("start to first paint, %s: %.0f ms (%+.0f ms; median of %d)\n", what, m * 1000,
                    (m - without) * 1000, starts);
    }
    // The program's own page address, whose host name the silent name server never resolves.
    unsetenv("VELNOR_UPDATE_PAGE");
    std::vector<double> times;
    for (int i = 0; i < starts; ++i) {
        const ChildResult start = runChild(self, {"--child-program", folder, "0"}, true);
        if (start.rssKb == 0) break;  // the child could not enter the silent name server
        times.push_back(start.seconds);
    }
    if (times.empty()) {
        std::printf("start to first paint, name server never answers: skipped (needs root)\n");
    } else {
        const double m = median(times);
        std::printf("start to first paint, name server never answers: %.0f ms (%+.0f ms; median of %zu)\n", m * 1000,
                    (m - without) * 1000, times.size());
    }
    setenv("VELNOR_UPDATE_PAGE", "", 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child-bare") == 0) return childBare(argc, argv, std::atof(argv[2]));
    if (argc >= 4 && std::strcmp(argv[1], "--child-program") == 0)
        return childProgram(argc, argv, argv[2], std::atof(argv[3]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder> [starts] [idle seconds]\n", argv[0]);
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no display: run it under xvfb-run -a\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int starts = argc > 2 ? std::atoi(argv[2]) : 7;
    const std::string idle = argc > 3 ? argv[3] : "10";
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = 0;

    // No update page for the figures below: the start reads nothing from the network.
    setenv("VELNOR_UPDATE_PAGE", "", 1);
    std::vector<double> bare, program;
    long bareRss = 0, programRss = 0;
    for (int i = 0; i < starts; ++i) {  // interleaved, so both see the same machine
        ChildResult b = runChild(self, {"--child-bare", "0"});
        ChildResult p = runChild(self, {"--child-program", folder, "0"});
        bare.push_back(b.seconds);
        program.push_back(p.seconds);
        bareRss = b.rssKb;
        programRss = p.rssKb;
    }
    double bareMedian = median(bare), programMedian = median(program);
    std::printf("start to first paint: MainWindow %.1f ms, bare window %.1f ms, ratio %.2f (goal <= 1.5; median of %d)\n",
                programMedian * 1000, bareMedian * 1000, programMedian / bareMedian, starts);
    std::printf("resident memory after start: MainWindow %ld KiB, bare window %ld KiB\n", programRss, bareRss);
    // Idle on MainWindow with the usage clock counting, against a bare window with the same
    // 10 ms timer, alternately, so both see the same machine; the difference is the
    // program's own share.
    double cpu = 0, wall = 0, bareCpu = 0, bareWall = 0;
    for (int round = 0; round < 3; ++round) {
        double c = 0, w = 0;
        std::sscanf(runChild(self, {"--child-program", folder, idle}).rest.c_str(), "idle %lf %lf", &c, &w);
        cpu += c;
        wall += w;
        std::sscanf(runChild(self, {"--child-bare", idle}).rest.c_str(), "idle %lf %lf", &c, &w);
        bareCpu += c;
        bareWall += w;
    }
    const double programShare = 100.0 * cpu / std::max(wall, 1e-9);
    const double bareShare = 100.0 * bareCpu / std::max(bareWall, 1e-9);
    std::printf("idle CPU of MainWindow with its 10 ms clock counting: %.3f s over %.1f s = %.2f%% of one core\n", cpu,
                wall, programShare);
    std::printf("idle CPU of a bare window with a 10 ms precise timer (the platform's share): %.3f s over %.1f s = "
                "%.2f%% of one core\n",
                bareCpu, bareWall, bareShare);
    std::printf("the program's own share: %.2f%% of one core (goal <= 0.2%%)\n", programShare - bareShare);
    reportUpdatePageStarts(self, folder, std::max(3, starts / 2));
    return 0;
}
