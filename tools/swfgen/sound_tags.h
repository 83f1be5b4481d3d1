#pragma once
// Sound tags: an event sound of uncompressed samples and the tag that starts it.
#include <cstdint>

#include "tools/swfgen/swf_writer.h"

namespace velnor::swf {

// Defines a mono 16-bit 22 kHz sound of `samples` samples, a tone whose pitch follows
// `seed`; returns its character id.
std::uint16_t defineToneSound(MovieWriter& movie, std::uint32_t samples, std::uint32_t seed);

// Starts the sound `id` on the current frame.
void startSound(MovieWriter& movie, std::uint16_t id);

}  // namespace velnor::swf
