// Background music starts with a window that has music, and stops when an empty byte set
// is written or the window ends; FluidSynth plays or stays silent without failing.
#include <fstream>

#include "platform/desktop/music/fluid_music.h"
#include "tests/desktop/desktop_fixture.h"

namespace velnor::testing {
namespace {

// A format 0 file: one track with one note, for the real synthesizer.
ByteSet tinyMidi() {
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 120, 'M', 'T', 'r', 'k', 0, 0, 0, 13,
            0x00, 0x90, 60, 100, 0x78, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00, 0x00};
}

// Passes every tune on to the real player and records what it was asked.
class RecordingMusic : public Music {
public:
    explicit RecordingMusic(Music& real) : real_(real) {}
    std::unique_ptr<MusicTrack> play(const ByteSet& midi) override {
        ++starts;
        ++playing;
        return std::make_unique<Track>(*this, real_.play(midi));
    }
    int starts = 0;
    int playing = 0;

private:
    class Track : public MusicTrack {
    public:
        Track(RecordingMusic& owner, std::unique_ptr<MusicTrack> real) : owner_(owner), real_(std::move(real)) {}
        ~Track() override { --owner_.playing; }

    private:
        RecordingMusic& owner_;
        std::unique_ptr<MusicTrack> real_;
    };
    Music& real_;
};

TEST(DesktopMusic, AWindowsMusicStartsWithItAndStopsOnAnEmptyByteSetOrItsEnd) {
    FluidMusic fluid;
    RecordingMusic music(fluid);
    DesktopRig rig(&music);
    WindowDesc desc;
    desc.name = "TuneWindow";
    desc.rect = {30, 30, 200, 100};
    desc.music = "theme.mid";
    rig.open(desc);
    EXPECT_EQ(music.starts, 1);
    EXPECT_EQ(music.playing, 1);
    EXPECT_EQ(fluid.playingTracks(), 1);

    rig.rt.writeProperty({"TuneWindow", {}}, Role::BackgroundMusic, ByteSet{});
    EXPECT_EQ(music.playing, 0);
    EXPECT_EQ(fluid.playingTracks(), 0);

    rig.rt.writeProperty({"TuneWindow", {}}, Role::BackgroundMusic, tinyMidi());
    EXPECT_EQ(music.starts, 2);
    rig.rt.destroyWindow("TuneWindow");
    EXPECT_EQ(music.playing, 0);
    EXPECT_EQ(fluid.playingTracks(), 0);
}

TEST(DesktopMusic, AMissingSoundFontLeavesTheMusicSilentButWorking) {
    FluidMusic fluid("/nonexistent/sound.sf2");
    EXPECT_FALSE(fluid.audible());
    auto track = fluid.play(tinyMidi());
    EXPECT_EQ(fluid.playingTracks(), 1);
    track.reset();
    EXPECT_EQ(fluid.playingTracks(), 0);
}

}  // namespace
}  // namespace velnor::testing
