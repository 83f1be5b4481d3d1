#pragma once
// Two small byte-level jobs on SWF files that the header reader does not do: finding a
// lesson's background colour, and rewriting the host movie's stage and frame rate.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/types.h"

namespace velnor::engine {

// "#rrggbb" of the lesson's SetBackgroundColor tag if it comes before the first
// frame ends; nullopt when there is none or the bytes cannot be read that far.
std::optional<std::string> lessonBackground(const ByteSet& lessonFile);

// A copy of an uncompressed (FWS) movie whose header names the given stage (pixels)
// and frame rate (8.8 fixed point); nullopt when `movie` is no FWS file or the
// stage is out of range.
std::optional<ByteSet> withStageAndRate(const ByteSet& movie, int widthPx, int heightPx,
                                        std::uint16_t frameRateFixed);

}  // namespace velnor::engine
