#pragma once
// Files in a test program's folder, named as the logic names them: GBK paths relative to
// the program folder, with backslashes ("\\velnor\\sz\\a.swf").
#include <string>
#include <vector>

#include "platform/runtime/types.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor::testing {

inline constexpr std::uint16_t k100Fps = 100 * 256;  // one frame per 10 ms tick

// A lesson of `frames` frames at 100 fps (so one frame per progress tick).
swf::FixtureOptions lessonOf(int frames, std::uint16_t rateFixed = k100Fps);

// Writes an SWF fixture (folders made as needed) at program folder + relativePath.
void writeLesson(const Text& relativePath, const swf::FixtureOptions& options);
// Writes any bytes at program folder + relativePath.
void writeFileBytes(const Text& relativePath, const std::string& bytes);
// A file whose file-system name is the given raw bytes (for names that are not GBK), in the
// folder program folder + relativeFolder.
void writeRawNamedFile(const Text& relativeFolder, const std::string& rawName, const std::string& bytes);
void makeFolder(const Text& relativePath);

// The idle movie that player windows load at creation.
void writeIdleMovie(const swf::FixtureOptions& options);

}  // namespace velnor::testing
