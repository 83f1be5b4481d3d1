#pragma once
// Loads lessons off the GUI thread: a local file is read and checked, a web address is
// fetched and checked, each on a worker thread of its own, and the outcome comes back
// on the thread of the loader's context object. Only the latest start counts: a new
// start cancels the load before it at once and its outcome is never delivered. The
// destructor cancels every load and waits for their threads, so no worker outlives
// the objects it reports to; so does the end of the process (std::exit, which does
// not destroy the program's objects), before any static object goes.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>

#include "platform/movie/swf_header.h"
#include "platform/runtime/types.h"

class QObject;

namespace velnor::engine {

// What the engine needs to know of a lesson before it is handed to the page.
struct PreparedLesson {
    std::string failure;  // empty when the lesson can be played; else why not
    SwfInfo info;
    std::optional<std::string> background;  // "#rrggbb" when the lesson sets one
    // What is served from memory: a web lesson's body, or a local movie whose folder
    // may not be served (see holdsProgramFiles). Empty when the lesson's folder is
    // served from disk.
    QByteArray servedBytes;
};

// The checks and reading that a lesson goes through on the worker thread; exposed for tests.
PreparedLesson prepareLesson(const Text& pathOrAddress, const std::atomic<bool>& cancelled);

// endAll() on every loader alive; what the end of the process runs.
void endEveryLessonLoad();

class LessonLoader {
public:
    using Done = std::function<void(PreparedLesson)>;
    // `context` must live on the thread that is to receive the outcomes; outcomes still
    // on their way when it is destroyed are dropped by Qt.
    explicit LessonLoader(QObject* context);
    ~LessonLoader();
    LessonLoader(const LessonLoader&) = delete;
    LessonLoader& operator=(const LessonLoader&) = delete;

    // Cancels the current load and starts one of `pathOrAddress`; `done` runs on the
    // context's thread unless a later start or cancel() comes first.
    void start(const Text& pathOrAddress, Done done);
    void cancel();
    // Cancels every load and waits for its thread.
    void endAll();
    // Worker threads not yet joined (finished ones are joined at the next start).
    std::size_t threadsAlive() const;

private:
    struct Job {
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::shared_ptr<std::atomic<bool>> finished;
        std::thread thread;
    };
    void joinFinished();

    QObject* context_;
    std::vector<Job> jobs_;
};

}  // namespace velnor::engine
