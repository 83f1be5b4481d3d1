#pragma once
// A tiny HTTP server for the engine's page: it binds 127.0.0.1 on a random port,
// every address it answers lies under a random, unguessable prefix, and it answers
// only for names the program registered (bytes held in memory, or one file the
// program named). A request path is looked up as a whole and never turned into a
// file path.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

namespace velnor::engine {

class LoopbackFileServer : public QObject {
    Q_OBJECT
public:
    explicit LoopbackFileServer(QObject* parent = nullptr);

    // False when no loopback port could be opened.
    bool isListening() const { return server_.isListening(); }
    // "http://127.0.0.1:<port>/<prefix>/" — every registered name lives below it.
    QString baseUrl() const;

    // Serves `bytes` at baseUrl() + name; replaces what was registered under that name.
    void registerBytes(const QString& name, QByteArray bytes, const QByteArray& contentType);
    // Serves the file at `filePath` (read on each request) at baseUrl() + name.
    void registerFile(const QString& name, const QString& filePath, const QByteArray& contentType);
    void unregister(const QString& name);

private:
    struct Entry {
        QByteArray bytes;
        QString filePath;  // empty when bytes are served
        QByteArray contentType;
    };
    void onNewConnection();
    void answer(class QTcpSocket* socket, const QByteArray& requestHead);

    QTcpServer server_;
    QString prefix_;
    QHash<QString, Entry> entries_;  // key: full request path "/<prefix>/<name>"
};

}  // namespace velnor::engine
