#pragma once
// A minimal Standard MIDI File writer: format 1, any number of tracks, events
// placed at absolute tick positions and written out in time order.

#include <cstdint>
#include <string>
#include <vector>

namespace midigen {

struct MidiEvent {
    std::uint32_t tick = 0;
    // Events at the same tick are written note-offs first, so a note that ends
    // exactly where the next one of the same pitch starts is not cut short.
    int order = 0;
    std::vector<std::uint8_t> bytes; // status byte and data, or FF type len data for meta events
};

class MidiTrack {
public:
    void trackName(const std::string &name);
    void tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter);
    void timeSignature(std::uint32_t tick, int numerator, int denominatorPower);
    void keySignature(std::uint32_t tick, int sharps, bool minor);
    void programChange(std::uint32_t tick, int channel, int program);
    void controlChange(std::uint32_t tick, int channel, int controller, int value);
    void note(std::uint32_t tick, std::uint32_t length, int channel, int pitch, int velocity);
    // Fixes the track's end; every track of the tune ends at the same tick so the
    // piece loops without a gap.
    void endAt(std::uint32_t tick) { end_ = tick; }

    // The MTrk chunk: header, delta-timed events and the end-of-track event.
    std::vector<std::uint8_t> chunk() const;

private:
    void add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes);
    std::vector<MidiEvent> events_;
    std::uint32_t end_ = 0;
};

// The whole file: MThd with format 1 and the given division, then the tracks.
std::vector<std::uint8_t> midiFileBytes(const std::vector<MidiTrack> &tracks, int ticksPerQuarter);

// MIDI's variable-length quantity (7 bits per byte, high bit set on all but the last).
void appendVariableLength(std::vector<std::uint8_t> &out, std::uint32_t value);

} // namespace midigen
