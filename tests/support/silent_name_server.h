#pragma once
// A name server that never answers, for tests and benchmarks of what a stalled name lookup
// costs. The process that enters it moves into a private mount namespace in which
// /etc/resolv.conf names a loopback address of its own, where a UDP socket takes every query
// and answers none: each lookup of a name that /etc/hosts does not hold waits out the
// resolver's longest time-out (30 s). It needs root (unshare and mount) and changes the
// whole process, so it is entered in a child process.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>  // the clocks and durations; not <chrono>, whose I/O part has no GBK form
#include <functional>
#include <optional>
#include <string>

namespace velnor::testing {

// A host name that only a name server can resolve: behind the silent one, never.
inline constexpr const char* kSilentlyResolvedHost = "update.silent-name-server.example";

// Enters the silent name server. The result is the socket that takes the queries (it stays
// open across exec, so a started program's lookups stall the same way), or -1 when this
// process may not make a namespace of its own.
inline int enterSilentNameServer() {
    if (::unshare(CLONE_NEWNS) != 0) return -1;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return -1;
    // A loopback address per process, so that runs side by side never share a server.
    const std::uint32_t host = (127u << 24) | (53u << 16) | (static_cast<std::uint32_t>(::getpid()) % 65534u + 1u);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(host);
    const int queries = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (queries < 0 || ::bind(queries, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    char dotted[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, dotted, sizeof dotted);
    char path[] = "/tmp/velnor-silent-resolv-XXXXXX";
    const int file = ::mkstemp(path);
    if (file < 0) return -1;
    const std::string conf = std::string("nameserver ") + dotted + "\noptions timeout:30 attempts:1\n";
    const bool written = ::write(file, conf.data(), conf.size()) == static_cast<ssize_t>(conf.size());
    ::close(file);
    const bool mounted = written && ::mount(path, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
    ::unlink(path);  // the mount holds the file
    return mounted ? queries : -1;
}

// True when a query has reached the silent server: the lookup really went there.
inline bool silentServerWasAsked(int queries) {
    pollfd ready{queries, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

// Runs `body` in a child process behind the silent name server and gives back the text it
// returned; nullopt when the child could not enter it (not root) or did not end within
// `deadline` (it is then killed).
inline std::optional<std::string> behindSilentNameServer(const std::function<std::string(int queries)>& body,
                                                         std::chrono::seconds deadline = std::chrono::seconds(120)) {
    int pipe[2];
    if (::pipe(pipe) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const int queries = enterSilentNameServer();
        if (queries < 0) ::_exit(3);
        const std::string text = body(queries);
        const bool sent = ::write(pipe[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(pipe[1]);
    std::string text;
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd readable{pipe[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            timedOut = true;
            break;
        }
        char buffer[512];
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

}  // namespace velnor::testing
