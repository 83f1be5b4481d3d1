#pragma once
// Whether a process has been working: the processor time it used over a stretch of
// wall time. The control reads it for an engine page's renderer process, to tell an
// engine still busy with a frame from a page that is idle and silent.
#include <optional>

#include <QElapsedTimer>
#include <QtGlobal>

namespace velnor::engine {

// Processor time (user and system, all threads) used so far by process `pid`, in
// seconds; nothing when it cannot be read (no such process, no /proc).
std::optional<double> processorSeconds(qint64 pid);

class ProcessorWatch {
public:
    // Starts watching `pid` now.
    explicit ProcessorWatch(qint64 pid);
    // Whether the process used at least half of one processor since the watch began:
    // a page's renderer that only draws a lesson uses less; one inside a script, a
    // whole processor. A process whose time cannot be read counts as working, so that
    // not knowing never ends a page early.
    bool worked() const;

private:
    qint64 pid_;
    std::optional<double> startSeconds_;
    QElapsedTimer wall_;
};

}  // namespace velnor::engine
