#pragma once
// The host movie: a small ActionScript 1/2 movie of our own that loads a lesson into
// a clip and reports the lesson's frames to the page every tick. See host_movie.cpp
// for what it does and which names the page relies on.
#include "tools/swfgen/swf_bits.h"

namespace velnor::engine {

// The names shared by the host movie and the page script.
inline constexpr const char* kHostLessonParameter = "velnorLesson";  // lesson address (FlashVars)
inline constexpr const char* kHostReportCall = "velnorReport";      // page function: (frame, total, loaded, size)
inline constexpr const char* kHostReadyCall = "velnorReady";        // page function: callbacks are registered
inline constexpr const char* kHostLoadCallback = "velnorLoad";      // element method: (address)
inline constexpr const char* kHostPlayCallback = "velnorPlay";
inline constexpr const char* kHostStopCallback = "velnorStop";
inline constexpr const char* kHostHoldCallback = "velnorHold";      // element method: (bool hold at last frame)

// The whole host movie file: uncompressed, 550 x 400, 24 fps. The control rewrites
// the stage size and rate in its header for each lesson (hostForStage).
swf::Bytes makeHostMovie();

}  // namespace velnor::engine
