#include "platform/movie/ruffle/loopback_file_server.h"

#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace velnor::engine {
namespace {

constexpr qsizetype kMaxRequestHead = 16 * 1024;

QString randomPrefix() {
    // 128 random bits from the system's generator, as hex.
    QByteArray raw(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), 4);
    return QString::fromLatin1(raw.toHex());
}

QByteArray statusResponse(const QByteArray& status) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

}  // namespace

LoopbackFileServer::LoopbackFileServer(QObject* parent) : QObject(parent), prefix_(randomPrefix()) {
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackFileServer::onNewConnection);
    server_.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackFileServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/%2/").arg(server_.serverPort()).arg(prefix_);
}

void LoopbackFileServer::registerBytes(const QString& name, QByteArray bytes, const QByteArray& contentType) {
    entries_.insert("/" + prefix_ + "/" + name, Entry{std::move(bytes), {}, contentType});
}

void LoopbackFileServer::registerFile(const QString& name, const QString& filePath, const QByteArray& contentType) {
    entries_.insert("/" + prefix_ + "/" + name, Entry{{}, filePath, contentType});
}

void LoopbackFileServer::unregister(const QString& name) { entries_.remove("/" + prefix_ + "/" + name); }

void LoopbackFileServer::onNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Requests are small; the head waits in the socket's own buffer until complete.
            const QByteArray pending = socket->peek(kMaxRequestHead);
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0) {
                if (socket->bytesAvailable() >= kMaxRequestHead) socket->abort();
                return;
            }
            answer(socket, socket->read(end + 4));
        });
    }
}

void LoopbackFileServer::answer(QTcpSocket* socket, const QByteArray& requestHead) {
    const QList<QByteArray> requestLine = requestHead.left(requestHead.indexOf("\r\n")).split(' ');
    auto finish = [socket](const QByteArray& data) {
        socket->write(data);
        socket->disconnectFromHost();  // closes once everything is written
    };
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        finish(statusResponse("400 Bad Request"));
        return;
    }
    const bool head = requestLine[0] == "HEAD";
    if (!head && requestLine[0] != "GET") {
        finish(statusResponse("405 Method Not Allowed"));
        return;
    }
    QByteArray path = requestLine[1];
    if (const qsizetype query = path.indexOf('?'); query >= 0) path.truncate(query);
    const auto found = entries_.constFind(QString::fromLatin1(path));
    if (found == entries_.constEnd()) {
        finish(statusResponse("404 Not Found"));
        return;
    }
    QByteArray body = found->bytes;
    if (!found->filePath.isEmpty()) {
        QFile file(found->filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            finish(statusResponse("404 Not Found"));
            return;
        }
        body = file.readAll();
    }
    QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: " + found->contentType +
                          "\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nCache-Control: " +
                          (found->filePath.isEmpty() ? QByteArray("no-store") : QByteArray("max-age=86400")) +
                          "\r\nConnection: close\r\n\r\n";
    if (!head) response += body;
    finish(response);
}

}  // namespace velnor::engine
