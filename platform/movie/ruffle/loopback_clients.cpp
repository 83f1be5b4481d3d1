/*
 * Keeps the loopback clients within count and time bounds. admit() gives each socket a single-shot
 * deadline timer that the socket owns, plus a rising arrival number. answering() restarts that
 * timer with the send bound. close() forgets the socket, aborts it and deletes it later.
 */
#include "platform/movie/ruffle/loopback_clients.h"

#include <QTcpSocket>
#include <QTimer>

namespace velnor::engine {

bool LoopbackClients::admit(QTcpSocket* socket) {
    if (clients_.size() >= bounds_.maxClients) {
        QTcpSocket* longestWaiting = nullptr;
        quint64 earliest = 0;
        for (auto client = clients_.cbegin(); client != clients_.cend(); ++client) {
            // Only clients still waiting for their head can be picked; the lowest arrival number
            // came first.
            if (client->waitingForHead && (!longestWaiting || client->arrival < earliest)) {
                longestWaiting = client.key();
                earliest = client->arrival;
            }
        }
        if (!longestWaiting) {
            socket->abort();
            socket->deleteLater();
            return false;
        }
        close(longestWaiting);
    }
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, socket, [this, socket] { close(socket); });
    deadline->start(bounds_.headTimeMs);
    // A client that goes by itself (or is deleted by its server) leaves its place.
    QObject::connect(socket, &QObject::destroyed, deadline, [this, socket] { clients_.remove(socket); });
    clients_.insert(socket, Client{deadline, true, ++arrivals_});
    return true;
}

void LoopbackClients::answering(QTcpSocket* socket) {
    const auto client = clients_.find(socket);
    if (client == clients_.end()) return;
    // From now on this client is never picked by admit() to give up its place.
    client->waitingForHead = false;
    client->deadline->start(bounds_.sendTimeMs);
}

void LoopbackClients::close(QTcpSocket* socket) {
    clients_.remove(socket);
    socket->abort();
    socket->deleteLater();
}

}  // namespace velnor::engine
