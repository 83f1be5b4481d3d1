#include "platform/files/run_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/files/native_path.h"
#include "platform/text/code_pages.h"

extern char** environ;

namespace velnor {
namespace {

// The child starts with no blocked signals and the default action for the signals that
// a parent commonly ignores, whatever this process has set.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGXFSZ}) {
            sigaddset(&defaults, signal);
        }
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

void reapInBackground(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

bool runProgram(const Text& programPath, const std::vector<Text>& args) {
    if (programPath.empty()) return false;
    const std::string program = nativePath(programPath);
    std::vector<std::string> argStrings;
    argStrings.reserve(args.size() + 1);
    argStrings.push_back(program);
    for (const Text& arg : args) argStrings.push_back(gbkToUtf8(arg));
    std::vector<char*> argv;
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    SpawnAttributes attributes;
    pid_t child = 0;
    // glibc's posix_spawn reports a failed exec (missing file, no permission) as its result.
    if (posix_spawn(&child, program.c_str(), nullptr, attributes.get(), argv.data(), environ) != 0) {
        return false;
    }
    reapInBackground(child);
    return true;
}

bool runOpenedProgram(int descriptor, const std::string& shownName) {
    // The child executes its own copy of the descriptor through /proc, as fexecve does.
    // That copy stays open across the exec (duplicating a descriptor onto itself clears its
    // close-on-exec flag), so a script's interpreter can read the script through it too.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, descriptor, descriptor);
    const std::string program = "/proc/self/fd/" + std::to_string(descriptor);
    std::string name = shownName;
    char* argv[] = {name.data(), nullptr};
    SpawnAttributes attributes;
    pid_t child = 0;
    const bool started = posix_spawn(&child, program.c_str(), &actions, attributes.get(), argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started) reapInBackground(child);
    return started;
}

}  // namespace velnor
