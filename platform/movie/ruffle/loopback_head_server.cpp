/*
 * Runs a QTcpServer on a thread of its own and reads one request head from each client. The
 * constructor starts the thread, moves `home` onto it, and waits while the server is made and set
 * listening there, so `port` is settled once construction returns. Each new connection goes
 * through `clients.admit`. Its readyRead handler peeks until the head's empty line is buffered,
 * then marks the client answering and passes the head to `onHead` on the server's thread. The
 * destructor deletes `home`, and with it the server and its sockets, on that thread before
 * stopping it.
 */
#include "platform/movie/ruffle/loopback_head_server.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace velnor::engine {
namespace {

// A head whose empty line has not appeared within the first 16 KiB is treated as too long.
constexpr qsizetype kMaxRequestHead = 16 * 1024;

}  // namespace

struct LoopbackHeadServer::State {
    State(LoopbackBounds bounds, HeadHandler onHead, QByteArray headTooLongAnswer)
        : clients(bounds), onHead(std::move(onHead)), headTooLongAnswer(std::move(headTooLongAnswer)) {}
    void onNewConnection();

    QThread thread;
    QObject* home = nullptr;  // lives on `thread`; parent of the server and its sockets
    QTcpServer* server = nullptr;
    LoopbackClients clients;
    const HeadHandler onHead;
    const QByteArray headTooLongAnswer;
    quint16 port = 0;
};

LoopbackHeadServer::LoopbackHeadServer(LoopbackBounds bounds, HeadHandler onHead, QByteArray headTooLongAnswer,
                                       qintptr listeningSocket)
    : state_(std::make_unique<State>(bounds, std::move(onHead), std::move(headTooLongAnswer))) {
    State* s = state_.get();
    s->thread.setObjectName("loopback server");
    s->thread.start();
    s->home = new QObject;
    s->home->moveToThread(&s->thread);
    // Blocking until the lambda has run means `server` and `port` are written before the
    // constructor returns and any other thread reads them.
    QMetaObject::invokeMethod(
        s->home,
        [s, listeningSocket] {
            s->server = new QTcpServer(s->home);
            s->server->setProxy(QNetworkProxy::NoProxy);
            QObject::connect(s->server, &QTcpServer::newConnection, s->home, [s] { s->onNewConnection(); });
            const bool listening = listeningSocket >= 0 ? s->server->setSocketDescriptor(listeningSocket)
                                                        : s->server->listen(QHostAddress::LocalHost, 0);
            // When neither the given socket nor a fresh port can be used, `port` stays 0, which is
            // what `port()` reports.
            if (listening) s->port = s->server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

LoopbackHeadServer::~LoopbackHeadServer() {
    State* s = state_.get();
    // This must come before `quit()`: the queued delete needs the thread's event loop still
    // running.
    QMetaObject::invokeMethod(s->home, [s] { delete s->home; }, Qt::BlockingQueuedConnection);
    s->thread.quit();
    s->thread.wait();
}

quint16 LoopbackHeadServer::port() const { return state_->port; }

void LoopbackHeadServer::State::onNewConnection() {
    while (QTcpSocket* client = server->nextPendingConnection()) {
        if (!clients.admit(client)) continue;
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        // Reads the request head, which waits in the socket's own buffer until it is
        // whole; then it is handed on, and this reader goes.
        auto* headReader = new QObject(client);
        QObject::connect(client, &QTcpSocket::readyRead, headReader, [this, client, headReader] {
            // `peek` leaves the bytes in the socket, so a partial head is looked at again from its
            // start on the next readyRead.
            const QByteArray pending = client->peek(kMaxRequestHead);
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0) {
                // For example, 10 KiB with no empty line keeps waiting, while 16 KiB buffered
                // without one is answered as too long.
                if (client->bytesAvailable() < kMaxRequestHead) return;
                // Deleting the reader also drops this connection, so a client's head is never
                // judged twice.
                delete headReader;
                if (headTooLongAnswer.isEmpty()) return client->abort();
                client->write(headTooLongAnswer);
                return client->disconnectFromHost();
            }
            delete headReader;
            clients.answering(client);
            // `end + 4` takes the "\r\n\r\n" as well; any bytes after it stay in the socket for
            // the handler.
            onHead(client, client->read(end + 4));
        });
    }
}

}  // namespace velnor::engine
