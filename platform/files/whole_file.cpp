/*
 * Reads small files whole and replaces them so that a crash leaves either the old or the new
 * content. A replacement resolves a symbolic link to its target and writes a dot-named temporary
 * file beside it. It then copies the original's permission bits, syncs the data and renames the
 * temporary file over the target. A failed step deletes the temporary file. An RAII descriptor
 * wrapper closes every opened descriptor on each return path.
 */
#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace velnor {
namespace {

// Owns one descriptor and closes it when destroyed; -1 means it holds none, and a move leaves the
// source at -1.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded (it can report a late write error).
    bool close() {
        const int fd = fd_;
        // Cleared before closing, so the destructor never closes the same number a second time.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may accept only part of the bytes; the loop advances past what was taken and
        // retries after a signal interruption.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// "a/b.ini" gives "a", "/b.ini" gives "/", and "b.ini" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path whose file is to be replaced: a symbolic link's target, so the link survives.
std::optional<std::string> replacementTarget(const std::string& path) {
    struct stat info {};
    // When lstat fails, as for a file not yet created, the path itself is returned and the new
    // file is made there.
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;  // dangling link
    return std::string(resolved);
}

// Creates a fresh temporary file next to `target`; its name starts with a dot so that
// searches for "*.ini" and the like never list it.
std::pair<FileDescriptor, std::string> createTemporaryBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    // Example: target "/x/peizi.ini" in process 1234 gives "/x/.peizi.ini.tmp-1234-" followed by
    // the counter.
    const std::string stem = folderOf(target) + "/." + nameOf(target) + ".tmp-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem + std::to_string(counter++);
        // O_EXCL refuses an existing name, so a leftover file is never reused; on EEXIST the next
        // counter value is tried, up to 100 times.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {FileDescriptor(fd), std::move(candidate)};
        if (errno != EEXIST) break;
    }
    return {FileDescriptor(-1), std::string()};
}

void syncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) fsync(fd.get());  // durability of the rename; the content is already safe
}

}  // namespace

FileContent readWholeFile(const std::string& path) {
    FileContent result;
    // O_NONBLOCK: a pipe at this path must not hang the caller before the type check.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        // Only ENOENT counts as missing; every other open error, such as no permission, is
        // reported as failed.
        result.outcome = errno == ENOENT ? ReadOutcome::missing : ReadOutcome::failed;
        return result;
    }
    struct stat info {};
    // The outcome is still failed here, so a folder, device or pipe is never read.
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    std::string bytes;
    // The size is only a hint for reserving memory; the loop reads until end of file, so a file
    // that grows meanwhile is still read whole.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return result;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    result.outcome = ReadOutcome::read;
    result.bytes = std::move(bytes);
    return result;
}

bool replaceFileAtomically(const std::string& path, std::string_view bytes) {
    const std::optional<std::string> target = replacementTarget(path);
    if (!target) return false;
    auto [fd, temporary] = createTemporaryBeside(*target);
    if (!fd.valid()) return false;
    auto fail = [&temporary = temporary] {
        ::unlink(temporary.c_str());
        return false;
    };
    struct stat original {};
    // The mode is copied only when the target exists; otherwise the 0666 given to open, less the
    // umask, stays.
    if (stat(target->c_str(), &original) == 0 && fchmod(fd.get(), original.st_mode & 07777) != 0) {
        return fail();
    }
    // The data is synced and the descriptor closed before the rename, so the name never points at
    // unsynced content; a close error can also report a late write failure.
    if (!writeAll(fd.get(), bytes) || fsync(fd.get()) != 0 || !fd.close()) return fail();
    if (std::rename(temporary.c_str(), target->c_str()) != 0) return fail();
    // Runs only after a successful rename; its own failure does not change the result.
    syncFolder(folderOf(*target));
    return true;
}

}  // namespace velnor
