#include "platform/desktop/music/fluid_music.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <filesystem>
#include <string_view>
#include <future>
#include <mutex>

#include <fluidsynth.h>

namespace velnor {

struct FluidMusic::Engine {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;

    ~Engine() {
        if (driver) delete_fluid_audio_driver(driver);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

// A tune; it starts as soon as the synthesizer is open, which may be after it was asked for.
class FluidMusic::Track : public MusicTrack {
public:
    Track(int& playing, std::shared_future<Engine*> engine, const ByteSet& midi) : playing_(playing) {
        ++playing_;
        if (midi.empty()) return;
        starting_ = std::async(std::launch::async, [this, engine, midi] {
            Engine* e = engine.get();
            std::lock_guard lock(mutex_);
            if (!e || stopped_) return;
            synth_ = e->synth;
            player_ = new_fluid_player(synth_);
            if (!player_) return;
            if (fluid_player_add_mem(player_, midi.data(), midi.size()) == FLUID_OK) {
                fluid_player_set_loop(player_, -1);  // for ever
                fluid_player_play(player_);
            }
        });
    }
    ~Track() override {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        if (starting_.valid()) starting_.wait();
        if (player_) {
            fluid_player_stop(player_);
            fluid_player_join(player_);
            delete_fluid_player(player_);
            fluid_synth_all_sounds_off(synth_, -1);
        }
        --playing_;
    }

private:
    int& playing_;
    std::mutex mutex_;
    bool stopped_ = false;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    std::future<void> starting_;
};

FluidMusic::FluidMusic(std::string soundFont)
    : soundFont_(std::move(soundFont)), opened_(std::async(std::launch::async, [this] { return open(); }).share()) {}

FluidMusic::~FluidMusic() { opened_.wait(); }

bool FluidMusic::audible() { return opened_.get() != nullptr; }

namespace {

bool pathExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Whether the sound output that a FluidSynth driver talks to is present on this machine.
bool outputPresent(std::string_view driver) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeDir = runtime && *runtime ? runtime : "/run/user/" + std::to_string(::getuid());
    if (driver == "pulseaudio") {
        const char* server = std::getenv("PULSE_SERVER");
        return (server && *server) || pathExists(runtimeDir + "/pulse/native");
    }
    if (driver == "pipewire") return pathExists(runtimeDir + "/pipewire-0");
    return pathExists("/dev/snd");
}

}  // namespace

FluidMusic::Engine* FluidMusic::open() {
    // FluidSynth's own complaints about missing devices would repeat; one line of ours says it.
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);

    auto engine = std::make_unique<Engine>();
    engine->settings = new_fluid_settings();
    if (!engine->settings) return nullptr;
    fluid_settings_setnum(engine->settings, "synth.gain", 0.5);
    engine->synth = new_fluid_synth(engine->settings);
    if (!engine->synth) return nullptr;
    // Sound servers first, then the device itself; never JACK, which may start a server.
    // Each is tried only when it is there: a server's socket, a sound card for ALSA (which
    // prints a page of errors without one). Setting up a driver for nothing costs time and
    // brings up the server libraries' own threads for no sound at all.
    for (const char* name : {"pulseaudio", "pipewire", "alsa"}) {
        if (!outputPresent(name)) continue;
        fluid_settings_setstr(engine->settings, "audio.driver", name);
        engine->driver = new_fluid_audio_driver(engine->settings, engine->synth);
        if (engine->driver) break;
    }
    if (!engine->driver) {
        std::fprintf(stderr, "velnor: no sound device; the music is silent\n");
        return nullptr;
    }
    // The sound font is loaded only once a device plays: loading it is the costliest step.
    if (fluid_synth_sfload(engine->synth, soundFont_.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "velnor: sound font %s not found; the music is silent\n", soundFont_.c_str());
        return nullptr;
    }
    engine_ = std::move(engine);
    return engine_.get();
}

std::unique_ptr<MusicTrack> FluidMusic::play(const ByteSet& midiFile) {
    return std::make_unique<Track>(playing_, opened_, midiFile);
}

}  // namespace velnor
