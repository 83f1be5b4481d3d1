#pragma once
// A tiny HTTP server for the engine's page: it binds 127.0.0.1 on a random port,
// every address it answers lies under a random, unguessable prefix, and it answers
// only for names the program registered: bytes held in memory, one file the program
// named, or the files of a lesson's folder (found by the lesson folder rule, never
// outside the folder). It runs on a thread of its own, so that no file is ever read
// on the thread that registers; every member may be called from any thread. Its
// clients are held within bounds (see loopback_clients.h).
#include <memory>

#include <QByteArray>
#include <QString>

#include "platform/movie/ruffle/loopback_clients.h"
#include "platform/runtime/types.h"

namespace velnor::engine {

class LoopbackFileServer {
public:
    explicit LoopbackFileServer(LoopbackBounds bounds = {});
    ~LoopbackFileServer();
    LoopbackFileServer(const LoopbackFileServer&) = delete;
    LoopbackFileServer& operator=(const LoopbackFileServer&) = delete;

    // False when no loopback port could be opened.
    bool isListening() const;
    // "http://127.0.0.1:<port>/<prefix>/" — every registered name lives below it.
    QString baseUrl() const;

    // Serves `bytes` at baseUrl() + name; replaces what was registered under that name.
    void registerBytes(const QString& name, QByteArray bytes, const QByteArray& contentType);
    // Serves the file at `filePath` (read on each request) at baseUrl() + name.
    void registerFile(const QString& name, const QString& filePath, const QByteArray& contentType);
    // Serves the files below the folder `gbkRoot` (a GBK path, as the logic writes
    // paths) read-only at baseUrl() + name + "/" + their path inside the folder.
    void registerFolder(const QString& name, const Text& gbkRoot);
    // Stops serving `name` and every name registered below it ("name/...").
    void unregister(const QString& name);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velnor::engine
