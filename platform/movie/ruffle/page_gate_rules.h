#pragma once
// What the page gate (page_gate.h) does with one request head that a client sent it as
// to a proxy: relay a plain request to an allowed web origin, open a tunnel to an
// allowed secure origin, or refuse. Nothing here touches a socket.
#include <functional>

#include <QByteArray>
#include <QString>

#include "platform/movie/ruffle/page_origins.h"

namespace velnor::engine {

struct GateDecision {
    enum class Kind { Relay, Tunnel, Refuse };
    Kind kind = Kind::Refuse;
    // Relay and Tunnel: where to connect.
    QString host;
    quint16 port = 0;
    // Relay: the head to send there (origin form, one request, then the connection
    // closes). Refuse: the whole answer to the client.
    QByteArray bytes;
};

// `head`: the request line and header lines up to and including the empty line.
// "GET http://host:port/path HTTP/1.1" is relayed when the http origin is allowed;
// "CONNECT host:port HTTP/1.1" is tunnelled when the https origin of host:port is
// (a browser tunnels its https and secure WebSocket requests, and a WebRTC relay
// over TCP, this way). Anything else is refused: 403 for a destination not allowed,
// 400 for a head that is not a proxy request.
GateDecision decideGateRequest(const QByteArray& head, const std::function<bool(const WebOrigin&)>& allowed);

// The answer to a client whose head grew past any request a page makes.
QByteArray gateHeadTooLongAnswer();

}  // namespace velnor::engine
