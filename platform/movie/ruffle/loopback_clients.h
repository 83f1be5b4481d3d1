#pragma once
// The clients of the loopback file server, held within bounds so that no local
// program can keep the server's sockets (and so the program's file descriptors).
// A client past a bound is closed. When a new client comes while every place is taken,
// the client that has waited longest for its request head gives its place up: the
// engine's own page sends its request as soon as it connects, so clients that hold
// a place with half a request cannot keep it out. With no such client to close, the
// new client is refused. Lives on the server's thread and is used only there.
#include <QHash>
#include <QObject>

class QTcpSocket;
class QTimer;

namespace velnor::engine {

struct LoopbackBounds {
    // Clients open at once. The engine's page opens a handful (the browser engine
    // keeps at most six connections to one server).
    int maxClients = 64;
    // From connecting until the whole request head has arrived.
    int headTimeMs = 5000;
    // From the request head until the whole answer has gone out: lessons go over the
    // loopback in well under a second even at the largest size a lesson may have.
    int sendTimeMs = 60000;
};

class LoopbackClients {
public:
    explicit LoopbackClients(LoopbackBounds bounds) : bounds_(bounds) {}

    // Takes the new client in; false when it was refused (it is then closed).
    bool admit(QTcpSocket* socket);
    // Its request head has arrived: the time bound of the send applies from now on.
    void answering(QTcpSocket* socket);

private:
    struct Client {
        QTimer* deadline = nullptr;
        bool waitingForHead = true;
        quint64 arrival = 0;
    };
    // Closes the client and forgets it at once; it is deleted once control returns
    // to the event loop.
    void close(QTcpSocket* socket);

    const LoopbackBounds bounds_;
    QHash<QTcpSocket*, Client> clients_;
    quint64 arrivals_ = 0;
};

}  // namespace velnor::engine
