#pragma once
// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velnor::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = "/tmp/velnor-files-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // Give back permissions a test took away, so that everything can be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) chmod(it->path().c_str(), 0755);
        }
        chmod(path_.c_str(), 0755);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Native (UTF-8) path of a name in the folder.
    std::string native(const std::string& name = "") const { return name.empty() ? path_ : path_ + "/" + name; }
    // The folder as the logic writes it: ASCII, so its GBK form is the same bytes.
    std::string gbk() const { return path_; }

private:
    std::string path_;
};

inline void writeBytes(const std::string& nativePath, const std::string& bytes) {
    std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// This file is compiled with GBK string literals; u8 literals stay UTF-8.
inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

}  // namespace velnor::testing
