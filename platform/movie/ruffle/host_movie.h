#pragma once
// The host movie: a small ActionScript 1/2 movie of our own that hands the stage to a
// lesson and reports the lesson's frames to the page every tick. One file plays two
// parts (see host_movie.cpp): loaded by the page it is the host, which loads a second
// copy of itself on a high level as the reporter; the reporter then loads the lesson
// into level 0, in the host's place, so that the lesson is the root movie as when it
// plays alone. The host is loaded ahead, and waits for the lesson's address
// (kHostLoadCallback) in a page made for that one lesson.
#include "tools/swfgen/swf_bits.h"

namespace velnor::engine {

// The names shared by the host movie and the page script.
inline constexpr const char* kHostReportCall = "velnorReport";      // page function: (frame, total, loaded, size)
inline constexpr const char* kHostReadyCall = "velnorReady";        // page function: callbacks are registered
inline constexpr const char* kHostPlayCallback = "velnorPlay";
inline constexpr const char* kHostStopCallback = "velnorStop";
inline constexpr const char* kHostHoldCallback = "velnorHold";      // element method: (bool hold at last frame)
inline constexpr const char* kHostLoadCallback = "velnorLoad";      // element method: (lesson address)
// The level of the reporter: far above any level a lesson uses.
inline constexpr int kReporterLevel = 9999;

// The whole host movie file: uncompressed, 550 x 400, 24 fps. The control rewrites
// the stage size and rate in its header for each lesson (withStageAndRate).
swf::Bytes makeHostMovie();

}  // namespace velnor::engine
