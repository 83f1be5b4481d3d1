#pragma once
// The file a transfer writes, kept apart from every name until it is complete and checked.
// It is made in the target folder without a name (O_TMPFILE), or, on a file system that has
// no such files, under a fresh random name created exclusively: never opened through a
// planted link, never shared with another transfer or another copy of the program. Unless
// it is placed under its final name, its bytes go with it.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velnor::download {

class StagedFile {
public:
    // A new, empty file in `folder` (a native path); nullptr when it cannot be made.
    static std::unique_ptr<StagedFile> create(const std::string& folder);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Takes bytes for the end of the file. They reach the file in blocks, so a write that
    // fails may show only at a later append or at seal.
    bool append(const char* data, std::size_t size);
    // Ends the writing, the bytes still held written first: from here on the file is held
    // only for reading, which is also what lets it be executed (a file open for writing
    // cannot be).
    bool seal();
    // Hands the sealed file's bytes, exactly as written, to `inspect` in one piece, mapped
    // from the file rather than copied; false when they cannot be read or `inspect` says so.
    bool check(const std::function<bool(const std::uint8_t* bytes, std::size_t size)>& inspect) const;
    // Gives the sealed file its final name at `path` in the same folder, with `mode`, in
    // one step: what stood there is replaced as a whole (or, without `replace`, the
    // placing fails when anything stands there). The descriptor still reads this file,
    // whatever later happens to the name.
    bool place(const std::string& path, mode_t mode, bool replace);
    // The read-only descriptor of the sealed file.
    int descriptor() const { return fd_; }

private:
    StagedFile(int fd, std::string folder, std::string name) : fd_(fd), folder_(std::move(folder)), name_(std::move(name)) {}
    bool linkUnder(const std::string& path) const;
    bool writePending();

    int fd_;
    std::string folder_;
    std::string name_;  // the random name of a file made without O_TMPFILE; empty otherwise
    bool sealed_ = false;
    std::vector<char> pending_;  // appended, not yet written
};

}  // namespace velnor::download
