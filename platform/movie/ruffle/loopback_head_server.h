#pragma once
// A server on 127.0.0.1 that runs on a thread of its own and takes one request head from
// each client: the head (request line and header lines, up to and including the empty
// line) is handed to its owner on the server's thread, with the client, whose rest is
// the owner's to answer. A client whose head grows past any request a page makes is
// answered with `headTooLongAnswer` (or cut off without one) and closed. Its clients are
// held within bounds (see loopback_clients.h); a client deletes itself once it is closed.
#include <functional>
#include <memory>

#include <QByteArray>
#include <QtGlobal>

#include "platform/movie/ruffle/loopback_clients.h"

class QTcpSocket;

namespace velnor::engine {

class LoopbackHeadServer {
public:
    using HeadHandler = std::function<void(QTcpSocket* client, const QByteArray& head)>;

    // Listens on `listeningSocket` when given one (bound to 127.0.0.1 and listening), or
    // else on a free port of 127.0.0.1.
    LoopbackHeadServer(LoopbackBounds bounds, HeadHandler onHead, QByteArray headTooLongAnswer = {},
                       qintptr listeningSocket = -1);
    ~LoopbackHeadServer();
    LoopbackHeadServer(const LoopbackHeadServer&) = delete;
    LoopbackHeadServer& operator=(const LoopbackHeadServer&) = delete;

    // 0 when no loopback port could be opened.
    quint16 port() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velnor::engine
