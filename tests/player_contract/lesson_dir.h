#pragma once
// A fresh folder for one test's lessons, removed at the end. Paths are handed out in the
// form the logic builds them: the folder, a backslash, the file name.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/types.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor::testing::contract {

class LessonDir {
public:
    LessonDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velnor-contract-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
    }
    ~LessonDir() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    LessonDir(const LessonDir&) = delete;
    LessonDir& operator=(const LessonDir&) = delete;

    Text lesson(const std::string& name, const swf::FixtureOptions& options) {
        const swf::Bytes bytes = swf::makeFixtureMovie(options);
        return file(name, std::string(bytes.begin(), bytes.end()));
    }
    Text file(const std::string& name, const std::string& bytes) {
        std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return missing(name);
    }
    Text missing(const std::string& name) const { return folder_.string() + "\\" + name; }

private:
    std::filesystem::path folder_;
};

}  // namespace velnor::testing::contract
