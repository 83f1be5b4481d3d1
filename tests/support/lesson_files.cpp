/*
 * Turns the logic's names, which are relative to the program folder and joined by backslashes,
 * into native file-system paths and writes lesson fixtures or raw bytes there, making missing
 * folders first. Each writer ends in writeNative, so a failed write throws instead of leaving a
 * short file behind.
 */
#include "tests/support/lesson_files.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/files/native_path.h"
#include "platform/files/program_folder.h"

namespace velnor::testing {
namespace {

// A stream that failed to open or to write leaves out false, so either case throws with the native
// path in the message.
void writeNative(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// rateFixed is frames per second times 256, as in the default k100Fps: 100 fps gives 25600.
swf::FixtureOptions lessonOf(int frames, std::uint16_t rateFixed) {
    swf::FixtureOptions o;
    o.frames = frames;
    o.frameRateFixed = rateFixed;
    o.width = 100;
    o.height = 80;
    return o;
}

void writeLesson(const Text& relativePath, const swf::FixtureOptions& options) {
    const swf::Bytes movie = swf::makeFixtureMovie(options);
    writeFileBytes(relativePath, std::string(movie.begin(), movie.end()));
}

void writeFileBytes(const Text& relativePath, const std::string& bytes) {
    writeNative(nativePath(programFolder() + relativePath), bytes);
}

// Only the folder goes through nativePath; rawName is joined afterwards as a native component, so
// its bytes reach the file system unchanged.
void writeRawNamedFile(const Text& relativeFolder, const std::string& rawName, const std::string& bytes) {
    writeNative(std::filesystem::path(nativePath(programFolder() + relativeFolder)) / rawName, bytes);
}

void makeFolder(const Text& relativePath) {
    std::filesystem::create_directories(nativePath(programFolder() + relativePath));
}

// The idle movie always lands at this one path, whatever options are given.
void writeIdleMovie(const swf::FixtureOptions& options) { writeLesson("\\fne\\flash2778.swf", options); }

}  // namespace velnor::testing
