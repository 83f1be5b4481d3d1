#pragma once
// The page gate: a proxy on 127.0.0.1 through which the browser engine sends every
// connection of its pages (see prepareEngineEnvironment). It lets a connection through
// only to an origin that the engine pages' request filters allow at that moment (the
// program's loopback servers, a web lesson's site): so a connection no filter sees -- a
// frame's WebRTC relay over TCP, for one -- reaches nothing else. What it lets through
// and what it refuses: page_gate_rules.h. It runs on a thread of its own; its clients
// are held within bounds (see loopback_clients.h).
#include <functional>
#include <memory>
#include <optional>

#include "platform/movie/ruffle/loopback_clients.h"
#include "platform/movie/ruffle/page_origins.h"

namespace velnor::engine {

class PageGate {
public:
    // `allowed` is asked on the gate's thread, once for each connection. It listens on
    // `listeningSocket` when given one (a socket bound to 127.0.0.1 and listening), or
    // else on a port of 127.0.0.1 of its own.
    explicit PageGate(std::function<bool(const WebOrigin&)> allowed, LoopbackBounds bounds = defaultBounds(),
                      qintptr listeningSocket = -1);
    ~PageGate();
    PageGate(const PageGate&) = delete;
    PageGate& operator=(const PageGate&) = delete;

    // False when no loopback port could be opened.
    bool isListening() const;
    quint16 port() const;

    // A tunnel to a lesson's site, or a big file from a slow one, may take long: the
    // bound on the number of clients (each with one destination) is what keeps a page
    // that floods the gate from the program's descriptors.
    static LoopbackBounds defaultBounds() { return {64, 5000, 10 * 60 * 1000}; }

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The gate of this process's engine pages. It lets through what the request filters of
// the live pages allow (reachable_origins). The browser engine must be told its port
// before the application exists (it reads its switches once), when no thread of Qt's can
// serve yet: the port is taken then, and the gate begins to answer once started (the
// connections that came before wait). It ends with the application.
// The port, taken at the first call; nothing when no loopback port could be opened.
std::optional<quint16> enginePagesGatePort();
// Once the application exists; a second call does nothing.
void startEnginePagesGate();

}  // namespace velnor::engine
