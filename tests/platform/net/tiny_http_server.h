#pragma once
// A loopback HTTP server for tests: answers GET requests from a table of canned
// responses, one connection at a time, on its own thread. It sends no CORS headers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace velnor::testing {

// What the server does when it has sent `pauseAt` bytes of a body.
enum class AtPause { Wait, Drop };

struct CannedResponse {
    CannedResponse(int status = 200, std::string body = {}, std::string extraHeaders = {}, bool neverAnswer = false)
        : status(status), body(std::move(body)), extraHeaders(std::move(extraHeaders)), neverAnswer(neverAnswer) {}
    int status;
    std::string body;
    std::string extraHeaders;  // each line ending in \r\n
    bool neverAnswer;          // keep the connection open, send nothing
    // After this many body bytes: wait until resume() (or the server stops), or close the
    // connection although the announced length was not reached.
    std::size_t pauseAt = std::string::npos;
    AtPause atPause = AtPause::Wait;
    // What Content-Length says: the body's size unless set (a lie, then); kNoLength sends
    // none, and the body ends when the connection closes.
    std::optional<std::size_t> announcedLength;
};

inline constexpr std::size_t kNoLength = std::string::npos;

class TinyHttpServer {
public:
    TinyHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~TinyHttpServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    void set(const std::string& path, CannedResponse response) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(response);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requestCount() const { return requests_; }
    // Lets a response that waits at its pause send the rest.
    void resume() { resumed_ = true; }

private:
    void serve() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            answer(client);
        }
    }

    void answer(int client) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        ++requests_;
        const auto firstSpace = head.find(' ');
        const auto secondSpace = head.find(' ', firstSpace + 1);
        const std::string path = firstSpace == std::string::npos ? "" : head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        CannedResponse response{404, "", "", false};
        {
            std::lock_guard lock(mutex_);
            if (auto found = routes_.find(path); found != routes_.end()) response = found->second;
        }
        if (response.neverAnswer) {
            while (!stopping_) {  // hold the connection until the client gives up
                pollfd p{client, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0) break;
            }
            ::close(client);
            return;
        }
        const std::size_t announced = response.announcedLength.value_or(response.body.size());
        const std::string length =
            announced == kNoLength ? std::string() : "Content-Length: " + std::to_string(announced) + "\r\n";
        const std::string statusAndHeaders = "HTTP/1.1 " + std::to_string(response.status) + " X\r\n" + length +
                                             response.extraHeaders + "Connection: close\r\n\r\n";
        const std::size_t pause = std::min(response.pauseAt, response.body.size());
        bool whole = sendAll(client, statusAndHeaders) && sendAll(client, response.body.substr(0, pause));
        if (whole && pause < response.body.size()) {
            if (response.atPause == AtPause::Drop) whole = false;
            while (whole && !resumed_ && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (whole) sendAll(client, response.body.substr(pause));
        }
        if (whole) ::shutdown(client, SHUT_WR);
        ::close(client);
    }

    static bool sendAll(int client, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::atomic<bool> resumed_{false};
    std::mutex mutex_;
    std::map<std::string, CannedResponse> routes_;
    std::thread thread_;
};

}  // namespace velnor::testing
