#pragma once
// Talking to a loopback server from a test's own thread, whose event loop runs while it
// waits: waiting for a condition, and one HTTP exchange.
#include <functional>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

namespace velnor::testing {

inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

// One HTTP exchange with the server: the status line of its answer and the body.
struct Answer {
    QByteArray statusLine;
    QByteArray body;
};

inline Answer ask(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QByteArray all;
    QElapsedTimer clock;
    clock.start();
    bool sent = false;
    while (clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!sent && socket.state() == QAbstractSocket::ConnectedState) {
            socket.write(request);
            sent = true;
        }
        socket.waitForReadyRead(5);
        all += socket.readAll();
        if (sent && socket.state() == QAbstractSocket::UnconnectedState) break;
    }
    all += socket.readAll();
    const auto headEnd = all.indexOf("\r\n\r\n");
    return {all.left(all.indexOf("\r\n")), headEnd < 0 ? QByteArray() : all.mid(headEnd + 4)};
}

}  // namespace velnor::testing
