#pragma once
// Whether a process has been working: how much of a stretch of wall time its main
// thread spent running or ready to run. The control reads it for an engine page's
// renderer process, whose main thread runs the engine and the page's scripts, to tell
// an engine still busy with a frame from a page that is idle and silent. Time spent
// ready to run counts as work, so that a machine busy with other programs does not
// make a working page look idle.
#include <optional>

#include <QElapsedTimer>
#include <QtGlobal>

namespace velnor::engine {

// Time the main thread of process `pid` has spent running or waiting to run, in
// seconds; nothing when it cannot be read (no such process, no /proc).
std::optional<double> mainThreadDemandSeconds(qint64 pid);

class ProcessorWatch {
public:
    // Starts watching `pid` now.
    explicit ProcessorWatch(qint64 pid);
    // Whether the process's main thread wanted a processor for at least half of the
    // time since the watch began: a renderer that only draws a lesson wants less; one
    // inside a script, all of it. A process that cannot be read counts as working, so
    // that not knowing never ends a page early.
    bool worked() const;

private:
    qint64 pid_;
    std::optional<double> startSeconds_;
    QElapsedTimer wall_;
};

}  // namespace velnor::engine
