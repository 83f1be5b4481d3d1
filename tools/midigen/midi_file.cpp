/*
 * Builds Standard MIDI File bytes. Each MidiTrack method turns its arguments into event bytes and
 * hands them to add with an absolute tick and an order key: 0 for note-offs and the track name, 1
 * for meta events, 2 for program and controller changes, 3 for note-ons. chunk() sorts the events
 * by tick, then by order key, turns ticks into delta times and closes with end-of-track at end_,
 * and midiFileBytes puts the MThd header before every track's chunk. Out-of-range input throws
 * invalid_argument; a track end before its last event throws logic_error.
 */
#include "midi_file.h"

#include <algorithm>
#include <stdexcept>

namespace midigen {

namespace {

// Writes the low `bytes` bytes of value, most significant first: 500000 in 3 bytes gives 0x07 0xA1
// 0x20.
void appendBigEndian(std::vector<std::uint8_t> &out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

std::uint8_t dataByte(int value, const char *what)
{
    // Data bytes must keep the high bit clear, since a byte of 128 or more reads as a status byte.
    if (value < 0 || value > 127)
        throw std::invalid_argument(std::string("MIDI ") + what + " out of range 0..127");
    return static_cast<std::uint8_t>(value);
}

std::uint8_t channelStatus(int kind, int channel)
{
    if (channel < 0 || channel > 15)
        throw std::invalid_argument("MIDI channel out of range 0..15");
    // The kind sits in the high nibble and the channel in the low one: 0x90 with channel 9 gives
    // 0x99.
    return static_cast<std::uint8_t>(kind | channel);
}

} // namespace

// The 7-bit groups are taken least significant first, then written in reverse with 0x80 on every
// byte but the last: 480 gives groups 0x60 and 0x03, written as 0x83 0x60.
void appendVariableLength(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    if (value > 0x0FFFFFFF)
        throw std::invalid_argument("MIDI variable-length value above 0x0FFFFFFF");
    std::uint8_t groups[4];
    int count = 0;
    // A do-while, so that 0 still writes a single 0x00 byte.
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(groups[i] | (i > 0 ? 0x80 : 0x00)));
}

void MidiTrack::add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes)
{
    events_.push_back(MidiEvent{tick, order, std::move(bytes)});
}

void MidiTrack::trackName(const std::string &name)
{
    std::vector<std::uint8_t> bytes{0xFF, 0x03};
    appendVariableLength(bytes, static_cast<std::uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    add(0, 0, std::move(bytes));
}

void MidiTrack::tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter)
{
    std::vector<std::uint8_t> bytes{0xFF, 0x51, 0x03};
    appendBigEndian(bytes, microsecondsPerQuarter, 3);
    add(tick, 1, std::move(bytes));
}

void MidiTrack::timeSignature(std::uint32_t tick, int numerator, int denominatorPower)
{
    // The last two bytes are fixed at 24 MIDI clocks a click and 8 thirty-second notes a quarter;
    // the denominator is a power of two, so 2 means a quarter.
    add(tick, 1, {0xFF, 0x58, 0x04, dataByte(numerator, "numerator"), dataByte(denominatorPower, "denominator"), 24, 8});
}

void MidiTrack::keySignature(std::uint32_t tick, int sharps, bool minor)
{
    if (sharps < -7 || sharps > 7)
        throw std::invalid_argument("key signature must have -7..7 sharps");
    // Flats are negative and are stored as a signed byte: one flat gives 0xFF.
    add(tick, 1, {0xFF, 0x59, 0x02, static_cast<std::uint8_t>(static_cast<std::int8_t>(sharps)), minor ? std::uint8_t{1} : std::uint8_t{0}});
}

void MidiTrack::programChange(std::uint32_t tick, int channel, int program)
{
    add(tick, 2, {channelStatus(0xC0, channel), dataByte(program, "program")});
}

void MidiTrack::controlChange(std::uint32_t tick, int channel, int controller, int value)
{
    add(tick, 2, {channelStatus(0xB0, channel), dataByte(controller, "controller"), dataByte(value, "controller value")});
}

void MidiTrack::note(std::uint32_t tick, std::uint32_t length, int channel, int pitch, int velocity)
{
    // With length 0 the note-off, at order 0, would sort before its own note-on at the same tick.
    if (length == 0)
        throw std::invalid_argument("a note needs a length above 0 ticks");
    add(tick, 3, {channelStatus(0x90, channel), dataByte(pitch, "pitch"), dataByte(velocity, "velocity")});
    // note-off as note-on with velocity 0, ordered before any note-on at the same tick
    add(tick + length, 0, {channelStatus(0x90, channel), dataByte(pitch, "pitch"), 0});
}

std::vector<std::uint8_t> MidiTrack::chunk() const
{
    // A sorted copy, so chunk stays const; the stable sort keeps events that share a tick and
    // order key in the order they were added, such as the notes of one chord.
    std::vector<MidiEvent> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const MidiEvent &a, const MidiEvent &b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::uint32_t last = sorted.empty() ? 0 : sorted.back().tick;
    // end_ starts at 0, so a track with events after tick 0 throws here unless endAt was called.
    if (end_ < last)
        throw std::logic_error("track end lies before its last event");

    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const MidiEvent &event : sorted) {
        appendVariableLength(body, event.tick - now);
        now = event.tick;
        body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    }
    // The gap from the last event to end_ precedes the end-of-track event FF 2F 00.
    appendVariableLength(body, end_ - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
    // The chunk length counts only the body, not the eight bytes of MTrk and length.
    appendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> midiFileBytes(const std::vector<MidiTrack> &tracks, int ticksPerQuarter)
{
    if (tracks.empty() || tracks.size() > 0xFFFF)
        throw std::invalid_argument("a MIDI file needs 1..65535 tracks");
    // A division with the high bit set would mean SMPTE time, so 32767 is the top.
    if (ticksPerQuarter <= 0 || ticksPerQuarter > 0x7FFF)
        throw std::invalid_argument("ticks per quarter note must be 1..32767");
    // MThd, a header length of 6, then format 1 in two bytes.
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    appendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    appendBigEndian(out, static_cast<std::uint32_t>(ticksPerQuarter), 2);
    for (const MidiTrack &track : tracks) {
        std::vector<std::uint8_t> chunk = track.chunk();
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

} // namespace midigen
