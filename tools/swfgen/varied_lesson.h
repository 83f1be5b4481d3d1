#pragma once
// Lessons of varied content for measuring the engine over many lesson changes: vector
// shapes over many frames, bitmaps drawn by script, sounds, text fields, script that
// builds clips and data, and ActionScript 3 movies. Each kind draws something that
// changes from frame to frame; `seed` varies sizes, colours and counts.
#include <cstdint>

#include "tools/swfgen/swf_writer.h"

namespace velnor::swf {

enum class LessonContent { Shapes, Bitmaps, Sound, Text, Script, ActionScript3 };
inline constexpr int kLessonContentKinds = 6;

struct VariedLessonOptions {
    LessonContent content = LessonContent::Shapes;
    std::uint32_t seed = 0;
    int frames = 60;
};

Bytes makeVariedLesson(const VariedLessonOptions& options);

}  // namespace velnor::swf
