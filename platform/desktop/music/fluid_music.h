#pragma once
// Background music through FluidSynth: Standard MIDI Files played from memory with a
// General MIDI sound font, looping. Without a sound device or the sound font the music is
// silent (said once on standard error); tracks still start and stop as asked.
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "platform/runtime/ports.h"

namespace velnor {

inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class FluidMusic : public Music {
public:
    // Starts opening the synthesizer on a worker thread at once: loading the sound font
    // and the sound device takes a while, and the program's first window need not wait.
    explicit FluidMusic(std::string soundFont = kDefaultSoundFont);
    ~FluidMusic() override;

    std::unique_ptr<MusicTrack> play(const ByteSet& midiFile) override;

    // Waits until the synthesizer, the sound font and a sound device are open; false when
    // the music has to stay silent.
    bool audible();
    // Tracks started and not yet stopped, audible or silent.
    int playingTracks() const { return playing_; }

private:
    struct Engine;
    class Track;

    Engine* open();

    std::string soundFont_;
    std::unique_ptr<Engine> engine_;
    std::shared_future<Engine*> opened_;
    int playing_ = 0;
};

}  // namespace velnor
