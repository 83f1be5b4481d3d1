// Throughput of the update download: the download library fetching a large file from a
// loopback server, with the settings the update window gives it, against the curl command
// line fetching the same file from the same server, interleaved in one run (medians).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/download/transfer.h"

// Passed to posix_spawnp so curl inherits this process's environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Answers every GET with the same body, one connection at a time.
class BulkServer {
public:
    // Fills the body with a varying pattern of values 0 to 250 (byte 2 is 262 % 251 = 11). It
    // binds to port 0 so the kernel picks a free loopback port, which getsockname reads back. The
    // serving thread starts last, once the listener is ready.
    explicit BulkServer(std::size_t bytes) : body_(bytes) {
        for (std::size_t i = 0; i < bytes; ++i) body_[i] = static_cast<char>(i * 131 % 251);
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 16);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // shutdown wakes an accept blocked in serve, so the loop sees stopping_ and ends before the
    // join.
    ~BulkServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/setup.exe"; }

private:
    void serve() {
        while (!stopping_) {
            const int client = accept(listener_, nullptr, nullptr);
            // A failed accept, including the one woken by shutdown, only sends the loop back to
            // its stopping_ check.
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            // Reads only up to the end of the headers. The request is otherwise ignored, and a
            // closed or failed read still gets the full response.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                                     "\r\nConnection: close\r\n\r\n";
            // MSG_NOSIGNAL turns a client that hangs up early into a failed send instead of
            // SIGPIPE; any failed send stops the body loop.
            bool ok = send(client, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size());
            // Partial sends are resumed from the offset reached.
            for (std::size_t sent = 0; ok && sent < body_.size();) {
                const ssize_t n = send(client, body_.data() + sent, body_.size() - sent, MSG_NOSIGNAL);
                ok = n > 0;
                sent += ok ? static_cast<std::size_t>(n) : 0;
            }
            // With Connection: close and one client at a time, every download opens its own
            // connection.
            close(client);
        }
    }

    std::vector<char> body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Seconds for one download through the library, as the update window sets it up.
double libraryDownload(const std::string& url, const std::filesystem::path& folder) {
    std::mutex mutex;
    std::condition_variable ended;
    std::int32_t outcome = 0;
    velnor::TransferSettings s;
    s.transferFlags = 4096;
    s.sourceUrl = url;
    s.progressIntervalMs = 1000;
    s.retryCount = 5;
    s.targetFolder = folder.string() + "/";
    s.connectTimeoutMs = 5000;
    s.sendTimeoutMs = 5000;
    s.receiveTimeoutMs = 10000;
    s.blockSize = 10240;
    // May be called from another thread, hence the mutex. Only the finished and failed codes end
    // the wait, which treats 0 as still running.
    s.eventCallback = [&](std::int32_t code, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
        if (code == velnor::kTransferFinished || code == velnor::kTransferFailed) {
            std::lock_guard lock(mutex);
            outcome = code;
            ended.notify_one();
        }
        return 0;
    };
    velnor::TransferTask task;
    // Timing starts before transferStart, so connection setup is included, and stops when the
    // callback signals the end.
    const auto start = Clock::now();
    velnor::transferStart(task, s);
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return outcome != 0; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The lock is dropped before transferRelease, so a callback still running can take it.
    lock.unlock();
    velnor::transferRelease(task);
    if (outcome != velnor::kTransferFinished) {
        std::fprintf(stderr, "the library's download failed\n");
        std::exit(1);
    }
    return seconds;
}

// Seconds for the curl command line to fetch the same address into a file.
double curlDownload(const std::string& url, const std::filesystem::path& folder) {
    // Every round writes over the same file; -f makes an HTTP error a non-zero exit.
    const std::string out = (folder / "curl.out").string();
    std::vector<std::string> args{"curl", "-s", "-f", "-o", out, url};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    // posix_spawnp searches PATH, so any failure to start is reported as curl being absent.
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "curl is not installed\n");
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A signal death or a non-zero exit ends the whole bench.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "curl failed\n");
        std::exit(1);
    }
    return seconds;
}

// Takes the middle value after sorting; with an even count it takes the upper of the two middle
// ones (4 values give index 2).
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    // Decimal megabytes: the default 100 gives 100,000,000 bytes.
    const std::size_t bytes = megabytes * 1000 * 1000;
    // The process id in the name keeps concurrent runs apart.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("velnor-download-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    BulkServer server(bytes);
    std::vector<double> library, curl;
    for (int i = 0; i < rounds; ++i) {  // interleaved, so both see the same machine
        library.push_back(libraryDownload(server.url(), folder));
        curl.push_back(curlDownload(server.url(), folder));
    }
    std::filesystem::remove_all(folder);
    // Rates are in decimal MB/s: 100,000,000 bytes in a median of 0.5 s gives 200 MB/s.
    const double libraryRate = bytes / median(library) / 1e6, curlRate = bytes / median(curl) / 1e6;
    std::printf("download of %zu MB from loopback: library %.0f MB/s, curl command line %.0f MB/s, ratio %.2f "
                "(goal >= 0.9; median of %d)\n",
                megabytes, libraryRate, curlRate, libraryRate / curlRate, rounds);
    return 0;
}
