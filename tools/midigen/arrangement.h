#pragma once
// The background tune: "Twinkle, Twinkle, Little Star" (the old French air
// "Ah ! vous dirai-je, maman", public domain), arranged for ten tracks.

#include "midi_file.h"

#include <vector>

namespace midigen {

inline constexpr int kTicksPerQuarter = 120;
inline constexpr int kTrackCount = 10;

// The ten tracks: tempo/meta, melody, bells, counter-melody, guitar chords,
// marimba arpeggio, strings, bass, drum kit and hand percussion (both on channel 10).
std::vector<MidiTrack> arrangeTheme();

// Length of the piece in ticks; every track ends exactly here so the tune loops cleanly.
std::uint32_t themeLengthTicks();

} // namespace midigen
