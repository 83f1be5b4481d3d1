#pragma once
// Local clients that connect to a server and send half a request head, each on a
// socket of its own, and count how many the server has closed. They live on the
// thread that makes them and need its event loop to run.
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>

namespace velnor::testing {

struct HalfSentRequests {
    HalfSentRequests(quint16 port, int count) {
        for (int i = 0; i < count; ++i) {
            auto* socket = new QTcpSocket(&owner);
            QObject::connect(socket, &QTcpSocket::connected, socket, [this, socket] {
                ++connected;
                socket->write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { ++closedByServer; });
            socket->connectToHost(QHostAddress::LocalHost, port);
        }
    }
    QObject owner;
    int connected = 0;
    int closedByServer = 0;
};

}  // namespace velnor::testing
