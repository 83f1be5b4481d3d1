#include "arrangement.h"

#include <array>
#include <string>

namespace midigen {

namespace {

constexpr std::uint32_t kQuarter = kTicksPerQuarter;
constexpr std::uint32_t kEighth = kQuarter / 2;
constexpr std::uint32_t kHalf = kQuarter * 2;
constexpr std::uint32_t kBar = kQuarter * 4;
constexpr int kBarsPerPass = 12;
constexpr int kPasses = 2;
constexpr std::uint32_t kMicrosecondsPerQuarter = 500000; // 120 beats a minute: 48 s in all

// General MIDI channels (0-based); channel index 9 is the percussion channel 10.
enum Channel { kMelodyCh = 0, kBellsCh = 1, kCounterCh = 2, kGuitarCh = 3, kMarimbaCh = 4, kStringsCh = 5, kBassCh = 6, kDrumCh = 9 };

// One melody note: pitch (60 = middle C) and length in quarter notes.
struct Note {
    int pitch;
    int quarters;
};

// The six two-bar phrases of the song, A B C C A B.
const std::array<Note, 7> kPhraseA{{{60, 1}, {60, 1}, {67, 1}, {67, 1}, {69, 1}, {69, 1}, {67, 2}}};
const std::array<Note, 7> kPhraseB{{{65, 1}, {65, 1}, {64, 1}, {64, 1}, {62, 1}, {62, 1}, {60, 2}}};
const std::array<Note, 7> kPhraseC{{{67, 1}, {67, 1}, {65, 1}, {65, 1}, {64, 1}, {64, 1}, {62, 2}}};

enum class Chord { C, F, G7 };

// Chords of each phrase, one per half bar.
const std::array<Chord, 4> kChordsA{Chord::C, Chord::C, Chord::F, Chord::C};
const std::array<Chord, 4> kChordsB{Chord::F, Chord::C, Chord::G7, Chord::C};
const std::array<Chord, 4> kChordsC{Chord::C, Chord::F, Chord::C, Chord::G7};

struct Phrase {
    const std::array<Note, 7> *melody;
    const std::array<Chord, 4> *chords;
};
const std::array<Phrase, 6> kSong{{{&kPhraseA, &kChordsA}, {&kPhraseB, &kChordsB}, {&kPhraseC, &kChordsC},
                                   {&kPhraseC, &kChordsC}, {&kPhraseA, &kChordsA}, {&kPhraseB, &kChordsB}}};

// Chord tones from the root upward, in the octave of middle C.
std::array<int, 4> chordTones(Chord chord)
{
    switch (chord) {
    case Chord::C: return {60, 64, 67, 72};
    case Chord::F: return {65, 69, 72, 77};
    case Chord::G7: return {55, 59, 62, 65};
    }
    return {60, 64, 67, 72};
}

// The note a diatonic third below in C major, for the counter-melody.
int thirdBelow(int pitch)
{
    static const std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};
    const int octave = pitch / 12;
    const int degreeInOctave = pitch % 12;
    int degree = 0;
    while (degree < 6 && scale[degree + 1] <= degreeInOctave)
        ++degree;
    int target = degree - 2;
    int targetOctave = octave;
    if (target < 0) {
        target += 7;
        --targetOctave;
    }
    return targetOctave * 12 + scale[target];
}

// GM percussion keys used here.
enum Drum { kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kLowTom = 45, kHighTom = 50, kTambourine = 54, kMaracas = 70, kTriangle = 81 };

struct Tracks {
    MidiTrack meta, melody, bells, counter, guitar, marimba, strings, bass, drums, hands;
};

void setUp(MidiTrack &track, const char *name, int channel, int program, int volume, int pan)
{
    track.trackName(name);
    if (channel != kDrumCh)
        track.programChange(0, channel, program);
    track.controlChange(0, channel, 7, volume);
    track.controlChange(0, channel, 10, pan);
    track.controlChange(0, channel, 91, 40); // a little reverb
}

void addMelody(Tracks &t, std::uint32_t start, const Phrase &phrase, int pass)
{
    std::uint32_t at = start;
    for (const Note &n : *phrase.melody) {
        const std::uint32_t length = n.quarters * kQuarter;
        // slightly detached quarters, held halves: a light, singing line
        const std::uint32_t sounding = n.quarters == 1 ? length - 12 : length - 6;
        t.melody.note(at, sounding, kMelodyCh, n.pitch + 12, pass == 0 ? 92 : 100);
        if (pass == 1) {
            t.bells.note(at, kEighth, kBellsCh, n.pitch + 24, 70);
            t.counter.note(at, sounding, kCounterCh, thirdBelow(n.pitch + 12), 72);
        }
        at += length;
    }
    if (pass == 0) {
        // bells answer at the end of each phrase, while the melody holds its long note
        const std::uint32_t tail = start + kBar + kHalf;
        const int top = phrase.melody->back().pitch + 24;
        t.bells.note(tail + kEighth, kEighth, kBellsCh, top + 7, 60);
        t.bells.note(tail + kQuarter, kEighth, kBellsCh, top + 4, 58);
        t.bells.note(tail + kQuarter + kEighth, kEighth, kBellsCh, top, 56);
    }
}

void addAccompaniment(Tracks &t, std::uint32_t start, const Phrase &phrase, int pass)
{
    for (std::size_t half = 0; half < phrase.chords->size(); ++half) {
        const std::uint32_t at = start + static_cast<std::uint32_t>(half) * kHalf;
        const std::array<int, 4> tones = chordTones((*phrase.chords)[half]);
        const int root = tones[0];

        // bass: root then fifth
        t.bass.note(at, kQuarter - 10, kBassCh, root - 24, 96);
        t.bass.note(at + kQuarter, kQuarter - 10, kBassCh, tones[2] - 24, 84);

        // guitar: off-beat chord on the second beat of each half bar
        for (int i = 0; i < 3; ++i)
            t.guitar.note(at + kQuarter, kQuarter - 20, kGuitarCh, tones[i] - 12 + (i == 0 ? 12 : 0), 64);

        // marimba: broken chord in eighths
        const std::array<int, 4> pattern{tones[0], tones[1], tones[2], tones[1]};
        for (int i = 0; i < 4; ++i)
            t.marimba.note(at + i * kEighth, kEighth - 6, kMarimbaCh, pattern[i], pass == 0 ? 58 : 66);

        // strings: held chord, fuller in the second pass
        const int voices = pass == 0 ? 2 : 3;
        for (int i = 0; i < voices; ++i)
            t.strings.note(at, kHalf - 4, kStringsCh, tones[i + 1] - 12, pass == 0 ? 46 : 56);
    }
}

void addDrums(Tracks &t, std::uint32_t barStart, int bar, int pass)
{
    const bool lastBar = bar == kBarsPerPass - 1;
    const bool firstBar = bar == 0;
    if (firstBar)
        t.drums.note(barStart, kQuarter, kDrumCh, kCrash, pass == 0 ? 70 : 90);
    for (int beat = 0; beat < 4; ++beat) {
        const std::uint32_t at = barStart + beat * kQuarter;
        if (lastBar && pass == kPasses - 1 && beat >= 2) {
            // a short tom-and-snare fill that leads back to the top of the loop
            const std::array<int, 4> fill{kSnare, kSnare, kHighTom, kLowTom};
            for (int i = 0; i < 2; ++i)
                t.drums.note(at + i * kEighth, kEighth, kDrumCh, fill[(beat - 2) * 2 + i], 78 + 6 * i);
            continue;
        }
        if (beat % 2 == 0)
            t.drums.note(at, kEighth, kDrumCh, kKick, 96);
        else
            t.drums.note(at, kEighth, kDrumCh, kSnare, pass == 0 ? 62 : 78);
        t.drums.note(at, kEighth, kDrumCh, kClosedHat, 54);
        t.drums.note(at + kEighth, kEighth, kDrumCh, beat == 3 && bar % 2 == 1 ? kOpenHat : kClosedHat, 42);
    }

    // hand percussion: maracas in the first pass, tambourine and triangle in the second
    for (int beat = 0; beat < 4; ++beat) {
        const std::uint32_t at = barStart + beat * kQuarter;
        if (pass == 0) {
            t.hands.note(at + kEighth, kEighth, kDrumCh, kMaracas, 50);
        } else if (beat % 2 == 1) {
            t.hands.note(at, kEighth, kDrumCh, kTambourine, 64);
        }
    }
    if (pass == 1 && bar % 2 == 0)
        t.hands.note(barStart, kQuarter, kDrumCh, kTriangle, 56);
}

} // namespace

std::uint32_t themeLengthTicks()
{
    return kPasses * kBarsPerPass * kBar;
}

std::vector<MidiTrack> arrangeTheme()
{
    Tracks t;
    t.meta.trackName("Twinkle Twinkle - theme");
    t.meta.tempo(0, kMicrosecondsPerQuarter);
    t.meta.timeSignature(0, 4, 2);
    t.meta.keySignature(0, 0, false);

    // General MIDI programs (0-based): flute, glockenspiel, clarinet, nylon guitar,
    // marimba, string ensemble, acoustic bass.
    setUp(t.melody, "Melody", kMelodyCh, 73, 110, 64);
    setUp(t.bells, "Bells", kBellsCh, 9, 80, 84);
    setUp(t.counter, "Counter melody", kCounterCh, 71, 78, 44);
    setUp(t.guitar, "Guitar", kGuitarCh, 24, 76, 40);
    setUp(t.marimba, "Marimba", kMarimbaCh, 12, 80, 88);
    setUp(t.strings, "Strings", kStringsCh, 48, 70, 64);
    setUp(t.bass, "Bass", kBassCh, 32, 100, 64);
    setUp(t.drums, "Drums", kDrumCh, 0, 88, 64);
    setUp(t.hands, "Hand percussion", kDrumCh, 0, 70, 72);

    for (int pass = 0; pass < kPasses; ++pass) {
        for (std::size_t p = 0; p < kSong.size(); ++p) {
            const std::uint32_t start = (pass * kBarsPerPass + static_cast<std::uint32_t>(p) * 2) * kBar;
            addMelody(t, start, kSong[p], pass);
            addAccompaniment(t, start, kSong[p], pass);
        }
        for (int bar = 0; bar < kBarsPerPass; ++bar)
            addDrums(t, (pass * kBarsPerPass + bar) * kBar, bar, pass);
    }

    std::vector<MidiTrack> tracks{t.meta, t.melody, t.bells, t.counter, t.guitar, t.marimba, t.strings, t.bass, t.drums, t.hands};
    for (MidiTrack &track : tracks)
        track.endAt(themeLengthTicks());
    return tracks;
}

} // namespace midigen
