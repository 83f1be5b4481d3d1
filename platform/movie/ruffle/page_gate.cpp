#include "platform/movie/ruffle/page_gate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QTcpSocket>

#include "platform/movie/ruffle/loopback_head_server.h"
#include "platform/movie/ruffle/page_gate_rules.h"

namespace velnor::engine {
namespace {

// What either side of a connection may have waiting in the program at once: a side that
// reads slowly holds the other back instead of filling the program's memory.
constexpr qint64 kPipeChunk = 256 * 1024;

void finish(QTcpSocket* socket, const QByteArray& data) {
    socket->write(data);
    socket->disconnectFromHost();  // closes once everything is written
}

void pump(QTcpSocket* from, QTcpSocket* to) {
    while (to->bytesToWrite() < kPipeChunk && from->bytesAvailable() > 0) {
        const QByteArray piece = from->read(kPipeChunk);
        if (piece.isEmpty()) break;
        to->write(piece);
    }
}

// Carries bytes both ways between the client and its destination. When the destination
// closes, what it sent still goes to the client, which is then closed; when the client
// goes, the destination goes with it (it is the client's child).
void join(QTcpSocket* client, QTcpSocket* destination) {
    const auto forward = [client, destination] { pump(client, destination); };
    const auto back = [client, destination] { pump(destination, client); };
    QObject::connect(client, &QTcpSocket::readyRead, destination, forward);
    QObject::connect(destination, &QTcpSocket::bytesWritten, destination, forward);
    QObject::connect(destination, &QTcpSocket::readyRead, destination, back);
    QObject::connect(client, &QTcpSocket::bytesWritten, destination, back);
    QObject::connect(destination, &QTcpSocket::disconnected, client, [client, destination] {
        client->write(destination->readAll());
        client->disconnectFromHost();
    });
    forward();
    back();
}

}  // namespace

struct PageGate::State {
    State(std::function<bool(const WebOrigin&)> allowed, LoopbackBounds bounds, qintptr listeningSocket)
        : allowed(std::move(allowed)),
          server(
              bounds, [this](QTcpSocket* client, const QByteArray& head) { answer(client, head); },
              gateHeadTooLongAnswer(), listeningSocket) {}

    void answer(QTcpSocket* client, const QByteArray& head);

    const std::function<bool(const WebOrigin&)> allowed;
    LoopbackHeadServer server;  // last: it answers from its thread as soon as it is made
};

PageGate::PageGate(std::function<bool(const WebOrigin&)> allowed, LoopbackBounds bounds, qintptr listeningSocket)
    : state_(std::make_unique<State>(std::move(allowed), bounds, listeningSocket)) {}

PageGate::~PageGate() = default;

bool PageGate::isListening() const { return state_->server.port() != 0; }

quint16 PageGate::port() const { return state_->server.port(); }

void PageGate::State::answer(QTcpSocket* client, const QByteArray& head) {
    const GateDecision decision = decideGateRequest(head, allowed);
    if (decision.kind == GateDecision::Kind::Refuse) return finish(client, decision.bytes);
    client->setReadBufferSize(kPipeChunk);

    auto* destination = new QTcpSocket(client);
    destination->setProxy(QNetworkProxy::NoProxy);
    destination->setReadBufferSize(kPipeChunk);
    auto* connecting = new QObject(destination);
    QObject::connect(destination, &QTcpSocket::connected, connecting, [client, destination, connecting, decision] {
        delete connecting;
        if (decision.kind == GateDecision::Kind::Relay) destination->write(decision.bytes);
        else client->write("HTTP/1.1 200 Connection Established\r\n\r\n");
        join(client, destination);
    });
    QObject::connect(destination, &QTcpSocket::errorOccurred, connecting, [client] {
        finish(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    destination->connectToHost(decision.host, decision.port);
}

namespace {

struct ReservedPort {
    int socket = -1;
    quint16 port = 0;
};

// A socket on a free port of 127.0.0.1, listening (not inherited by the browser
// engine's processes).
ReservedPort reserveLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return {};
    }
    return {fd, ntohs(address.sin_port)};
}

const ReservedPort& reservedGatePort() {
    static const ReservedPort reserved = reserveLoopbackPort();
    return reserved;
}

std::unique_ptr<PageGate>& runningGate() {
    static std::unique_ptr<PageGate> gate;
    return gate;
}

}  // namespace

std::optional<quint16> enginePagesGatePort() {
    const ReservedPort& reserved = reservedGatePort();
    return reserved.socket >= 0 ? std::optional(reserved.port) : std::nullopt;
}

void startEnginePagesGate() {
    if (runningGate() || !enginePagesGatePort() || !QCoreApplication::instance()) return;
    runningGate() = std::make_unique<PageGate>(reachable_origins::contains, PageGate::defaultBounds(),
                                               reservedGatePort().socket);
    // Its thread ends before the application's objects go.
    qAddPostRoutine([] { runningGate().reset(); });
}

}  // namespace velnor::engine
