#pragma once
// Runs part of a test as a user whom permission bits bind. Root, as CI runs the tests, reads
// and writes whatever the bits say, so a test of how the program meets a refused read or
// write would check nothing there: a forked child of root becomes the unprivileged user
// 65534 first. Any other user runs the child as itself.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velnor::testing {

inline constexpr uid_t kUnprivilegedUser = 65534;

namespace unprivileged {

// The child's exit status when this machine cannot give it a user that permission bits bind.
inline constexpr int kCannotRunStatus = 77;

// Makes a folder, with everything in it, the user's own: links themselves, never what they
// name.
inline bool handOver(const std::filesystem::path& folder, uid_t user) {
    if (::lchown(folder.c_str(), user, user) != 0) return false;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (::lchown(it->path().c_str(), user, user) != 0) return false;
    }
    return !error;
}

// True when this process holds a capability that reads or writes past permission bits.
inline bool overridesPermissionBits() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    const std::uint32_t overriding = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    return (data[0].effective & overriding) != 0;
}

[[noreturn]] inline void end(int status) {
    std::fflush(stdout);
    std::_Exit(status);  // no destructors, no exit handlers: they are the parent's
}

// The child's side: never returns. Its failures are printed as they occur; the exit status
// carries them, or the reason it cannot run (written to `reasons`), to the parent.
[[noreturn]] inline void runChild(const std::function<void()>& body, const std::vector<std::filesystem::path>& folders,
                                  int reasons) {
    auto cannotRun = [&](const std::string& why) {
        [[maybe_unused]] const ssize_t written = ::write(reasons, why.data(), why.size());
        end(kCannotRunStatus);
    };
    if (::geteuid() == 0) {
        for (const auto& folder : folders) {
            if (!handOver(folder, kUnprivilegedUser)) {
                ADD_FAILURE() << "could not give " << folder << " to user " << kUnprivilegedUser;
                end(1);
            }
        }
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedUser) != 0 || ::setuid(kUnprivilegedUser) != 0)
            cannotRun("root may not become user " + std::to_string(kUnprivilegedUser) + " here: " +
                      std::strerror(errno));
    }
    if (overridesPermissionBits())
        cannotRun("user " + std::to_string(::geteuid()) + " holds a capability that overrides permission bits");
    for (const auto& folder : folders) {
        if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
            ADD_FAILURE() << "user " << ::geteuid() << " cannot use " << folder
                          << ": it, or a folder above it, is closed to that user";
            end(1);
        }
    }
    try {
        body();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "threw: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "threw";
    }
    end(::testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace unprivileged

// Runs `body` in a forked child as a user whom permission bits bind: root becomes user 65534
// there, after `folders` (which the test made as root) have become that user's own. The
// child's failures fail the test. Where the machine cannot give the child such a user, the
// test is skipped and says why; call this last in a test, as the skip returns from here.
inline void runAsUnprivilegedUser(const std::function<void()>& body,
                                  const std::vector<std::filesystem::path>& folders = {}) {
    int reasons[2];
    ASSERT_EQ(::pipe2(reasons, O_CLOEXEC), 0);
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(reasons[0]);
        unprivileged::runChild(body, folders, reasons[1]);
    }
    ::close(reasons[1]);
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, 0);
    std::string why;
    if (waited == child && WIFEXITED(status) && WEXITSTATUS(status) == unprivileged::kCannotRunStatus) {
        char text[512];
        const ssize_t got = ::read(reasons[0], text, sizeof text);  // written whole before the child ended
        why.assign(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(reasons[0]);
    ASSERT_EQ(waited, child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) == unprivileged::kCannotRunStatus) GTEST_SKIP() << why;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

}  // namespace velnor::testing
