#include "platform/movie/ruffle/loopback_file_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QTcpSocket>

#include "platform/movie/ruffle/lesson_folder_path.h"
#include "platform/movie/ruffle/loopback_head_server.h"

namespace velnor::engine {
namespace {

// A file goes out in pieces of this size, so that a big one is never held whole.
constexpr qint64 kSendChunk = 256 * 1024;

QString randomPrefix() {
    // 128 random bits from the system's generator, as hex.
    QByteArray raw(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), 4);
    return QString::fromLatin1(raw.toHex());
}

QByteArray statusResponse(const QByteArray& status) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

QByteArray okHead(const QByteArray& contentType, qint64 length, bool cacheable) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(length) +
           "\r\nCache-Control: " + (cacheable ? QByteArray("max-age=86400") : QByteArray("no-store")) +
           "\r\nConnection: close\r\n\r\n";
}

// Lesson files by their ending; the engine looks at the bytes, a browser at the type.
QByteArray lessonFileType(const QString& path) {
    const QString lower = path.toLower();
    if (lower.endsWith(".swf")) return "application/x-shockwave-flash";
    if (lower.endsWith(".xml")) return "text/xml";
    if (lower.endsWith(".txt")) return "text/plain";
    if (lower.endsWith(".mp3")) return "audio/mpeg";
    if (lower.endsWith(".flv")) return "video/x-flv";
    if (lower.endsWith(".jpg") || lower.endsWith(".jpeg")) return "image/jpeg";
    if (lower.endsWith(".png")) return "image/png";
    return "application/octet-stream";
}

void finish(QTcpSocket* socket, const QByteArray& data) {
    socket->write(data);
    socket->disconnectFromHost();  // closes once everything is written
}

// Writes the head, then the file piece by piece as the socket drains.
void sendFile(QTcpSocket* socket, QFile* file, const QByteArray& contentType, bool cacheable, bool headOnly) {
    file->setParent(socket);
    socket->write(okHead(contentType, file->size(), cacheable));
    if (headOnly) return socket->disconnectFromHost();
    auto pump = [socket, file] {
        while (socket->bytesToWrite() < kSendChunk && !file->atEnd()) {
            const QByteArray piece = file->read(kSendChunk);
            if (piece.isEmpty()) break;
            socket->write(piece);
        }
        if (file->atEnd() || file->error() != QFileDevice::NoError) {
            QObject::disconnect(socket, &QTcpSocket::bytesWritten, file, nullptr);
            socket->disconnectFromHost();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, file, pump);
    pump();
}

}  // namespace

struct LoopbackFileServer::State {
    explicit State(LoopbackBounds bounds)
        : server(bounds, [this](QTcpSocket* socket, const QByteArray& head) { answer(socket, head); }) {}
    struct Entry {
        QByteArray bytes;
        QString filePath;  // a registered file; empty otherwise
        Text folderRoot;   // a registered lesson folder; empty otherwise
        QByteArray contentType;
    };

    void answer(QTcpSocket* socket, const QByteArray& requestHead);
    // The entry for a request path, and for a folder the rest of the path below it.
    std::optional<std::pair<Entry, QByteArray>> lookUp(const QByteArray& path);

    const QString prefix = randomPrefix();
    mutable QMutex mutex;            // guards entries
    QHash<QString, Entry> entries;  // key: "/<prefix>/<name>"
    LoopbackHeadServer server;      // last: it answers from its thread as soon as it is made
};

LoopbackFileServer::LoopbackFileServer(LoopbackBounds bounds) : state_(std::make_unique<State>(bounds)) {}

LoopbackFileServer::~LoopbackFileServer() = default;

bool LoopbackFileServer::isListening() const { return state_->server.port() != 0; }

QString LoopbackFileServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/%2/").arg(state_->server.port()).arg(state_->prefix);
}

void LoopbackFileServer::registerBytes(const QString& name, QByteArray bytes, const QByteArray& contentType) {
    QMutexLocker lock(&state_->mutex);
    state_->entries.insert("/" + state_->prefix + "/" + name, State::Entry{std::move(bytes), {}, {}, contentType});
}

void LoopbackFileServer::registerFile(const QString& name, const QString& filePath, const QByteArray& contentType) {
    QMutexLocker lock(&state_->mutex);
    state_->entries.insert("/" + state_->prefix + "/" + name, State::Entry{{}, filePath, {}, contentType});
}

void LoopbackFileServer::registerFolder(const QString& name, const Text& gbkRoot) {
    QMutexLocker lock(&state_->mutex);
    state_->entries.insert("/" + state_->prefix + "/" + name, State::Entry{{}, {}, gbkRoot, {}});
}

void LoopbackFileServer::unregister(const QString& name) {
    const QString key = "/" + state_->prefix + "/" + name;
    QMutexLocker lock(&state_->mutex);
    state_->entries.removeIf([&](const auto& entry) {
        return entry.key() == key || (entry.key().startsWith(key) && entry.key().at(key.size()) == u'/');
    });
}

std::optional<std::pair<LoopbackFileServer::State::Entry, QByteArray>> LoopbackFileServer::State::lookUp(
    const QByteArray& path) {
    QMutexLocker lock(&mutex);
    // Names are registered in plain ASCII, so the raw request path is compared as it is.
    if (const auto found = entries.constFind(QString::fromLatin1(path)); found != entries.constEnd()) {
        if (found->folderRoot.empty()) return std::make_pair(*found, QByteArray());
    }
    const QByteArray mine = "/" + prefix.toLatin1() + "/";
    if (!path.startsWith(mine)) return std::nullopt;
    const qsizetype slash = path.indexOf('/', mine.size());
    if (slash < 0) return std::nullopt;
    const auto folder = entries.constFind(QString::fromLatin1(path.left(slash)));
    if (folder == entries.constEnd() || folder->folderRoot.empty()) return std::nullopt;
    return std::make_pair(*folder, path.mid(slash + 1));
}

void LoopbackFileServer::State::answer(QTcpSocket* socket, const QByteArray& requestHead) {
    const QList<QByteArray> requestLine = requestHead.left(requestHead.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) return finish(socket, statusResponse("400 Bad Request"));
    const bool headOnly = requestLine[0] == "HEAD";
    if (!headOnly && requestLine[0] != "GET") return finish(socket, statusResponse("405 Method Not Allowed"));
    QByteArray path = requestLine[1];
    if (const qsizetype query = path.indexOf('?'); query >= 0) path.truncate(query);
    const auto found = lookUp(path);
    if (!found) return finish(socket, statusResponse("404 Not Found"));
    const Entry& entry = found->first;

    QByteArray contentType = entry.contentType;
    std::optional<std::filesystem::path> foundFile;
    if (!entry.folderRoot.empty()) {
        foundFile = fileInsideLessonFolder(entry.folderRoot, found->second);
        if (!foundFile) return finish(socket, statusResponse("404 Not Found"));
    }
    auto* file = new QFile;
    bool opened = false;
    if (foundFile) {
        contentType = lessonFileType(QString::fromStdString(foundFile->extension().string()));
        // Opened by the name's own bytes: a name in the Windows code page is no UTF-8,
        // and a QString path would lose it.
        const int fd = ::open(foundFile->c_str(), O_RDONLY | O_CLOEXEC);
        opened = fd >= 0 && file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        if (fd >= 0 && !opened) ::close(fd);
    } else if (entry.filePath.isEmpty()) {
        delete file;
        socket->write(okHead(contentType, entry.bytes.size(), false));
        return finish(socket, headOnly ? QByteArray() : entry.bytes);
    } else {
        file->setFileName(entry.filePath);
        opened = file->open(QIODevice::ReadOnly);
    }
    if (!opened) {
        delete file;
        return finish(socket, statusResponse("404 Not Found"));
    }
    // The engine's own files may be kept by the page; a lesson's files are read anew.
    sendFile(socket, file, contentType, entry.folderRoot.empty(), headOnly);
}

}  // namespace velnor::engine
