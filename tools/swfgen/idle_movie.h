#pragma once
// The idle movie that a player window shows until a lesson starts: a family of three
// (father, mother, little girl) on a green hill under a turning sun and drifting
// clouds, waving. 550 x 400 pixels, 24 fps, 96 frames (4 seconds), and every motion
// repeats exactly over those 96 frames so that the loop has no seam.
#include "tools/swfgen/swf_writer.h"

namespace velnor::swf {

inline constexpr int kIdleFrames = 96;

Bytes makeIdleMovie(Compression compression = Compression::Zlib);

}  // namespace velnor::swf
