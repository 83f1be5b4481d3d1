#pragma once
// A full disk, as far as this process can tell: no file it writes may grow beyond a set
// size (RLIMIT_FSIZE), and a write past it fails instead of ending the process.
#include <signal.h>
#include <sys/resource.h>

namespace velnor::testing {

class FileSizeLimit {
public:
    // False when the limit could not be set.
    bool set(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &savedAction_);
        struct rlimit small = saved_;
        small.rlim_cur = bytes;
        return setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    void reset() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &savedAction_, nullptr);
    }

private:
    struct rlimit saved_ {};
    struct sigaction savedAction_ {};
};

}  // namespace velnor::testing
