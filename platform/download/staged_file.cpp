#include "platform/download/staged_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace velnor::download {
namespace {

std::string randomName(const char* prefix) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = prefix;
    for (int i = 0; i < 12; ++i) name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    return name;
}

std::string selfPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Each write costs the file system a good deal beside its bytes. A download's bytes come in
// runs of 16 KiB at most; written run by run, 100 MB from a loopback server took half as long
// again as in blocks of this size, in the writes and in naming the file afterwards (ext4).
constexpr std::size_t kWriteBlockBytes = 256 * 1024;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::unique_ptr<StagedFile> StagedFile::create(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return std::unique_ptr<StagedFile>(new StagedFile(fd, folder, {}));
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return nullptr;
    // No unnamed files here: a random name that must not exist yet, and is never a link.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = randomName(".velnor-download-");
        const int named = ::open((folder + "/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (named >= 0) return std::unique_ptr<StagedFile>(new StagedFile(named, folder, std::move(name)));
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

StagedFile::~StagedFile() {
    ::close(fd_);
    if (!name_.empty()) ::unlink((folder_ + "/" + name_).c_str());
}

bool StagedFile::append(const char* data, std::size_t size) {
    if (sealed_) return false;
    pending_.insert(pending_.end(), data, data + size);
    return pending_.size() < kWriteBlockBytes || writePending();
}

bool StagedFile::writePending() {
    const bool written = writeAll(fd_, pending_.data(), pending_.size());
    pending_.clear();
    return written;
}

bool StagedFile::seal() {
    if (sealed_ || !writePending()) return false;
    const int reading = ::open(selfPath(fd_).c_str(), O_RDONLY | O_CLOEXEC);
    if (reading < 0) return false;
    ::close(fd_);
    fd_ = reading;
    sealed_ = true;
    return true;
}

bool StagedFile::check(const std::function<bool(const std::uint8_t*, std::size_t)>& inspect) const {
    struct stat info {};
    if (!sealed_ || ::fstat(fd_, &info) != 0) return false;
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size == 0) return inspect(nullptr, 0);
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (bytes == MAP_FAILED) return false;
    const bool holds = inspect(static_cast<const std::uint8_t*>(bytes), size);
    ::munmap(bytes, size);
    return holds;
}

bool StagedFile::linkUnder(const std::string& path) const {
    return ::linkat(AT_FDCWD, selfPath(fd_).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool StagedFile::place(const std::string& path, mode_t mode, bool replace) {
    if (!sealed_ || ::fchmod(fd_, mode) != 0) return false;
    if (!replace) {
        if (!linkUnder(path)) return false;
        if (!name_.empty()) ::unlink((folder_ + "/" + name_).c_str());
        name_.clear();
        return true;
    }
    if (!name_.empty()) {
        if (::rename((folder_ + "/" + name_).c_str(), path.c_str()) != 0) return false;
        name_.clear();
        return true;
    }
    // An unnamed file takes a random name first, which then replaces the final one at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string staging = folder_ + "/" + randomName(".velnor-placing-");
        if (!linkUnder(staging)) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (::rename(staging.c_str(), path.c_str()) == 0) return true;
        ::unlink(staging.c_str());
        return false;
    }
    return false;
}

}  // namespace velnor::download
