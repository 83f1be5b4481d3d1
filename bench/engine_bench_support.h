#pragma once
// Measuring the movie control against Ruffle on a bare page: the bare page, the
// process tree's CPU time and memory, and waiting on the Qt event loop.
#include <functional>
#include <memory>
#include <string>

#include <QString>

class QWidget;

namespace velnor::bench {

// CPU seconds (user + system) used so far by this process and all its descendants
// (Chromium's processes are children of ours), those that have ended included.
double processTreeCpuSeconds();
// Proportional set size in bytes summed over this process and its descendants.
long long processTreePssBytes();

bool waitUntil(const std::function<bool()>& done, int timeoutMs);
void pumpEvents(int ms);

// Ruffle alone in a page of the same kind of view, served the same way, with the
// same options: the reference for the control's costs.
class BarePage {
public:
    BarePage(QWidget* parent, const QString& ruffleFolder);
    ~BarePage();
    // Serves `bytes` and loads them in place of the current movie; returns when
    // Ruffle reports the movie loaded (false on timeout).
    bool loadAndWait(const std::string& bytes, int timeoutMs);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace velnor::bench
