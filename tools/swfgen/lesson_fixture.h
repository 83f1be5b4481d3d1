#pragma once
// Test lessons with known properties: frame count, frame rate, an optional frame that
// halts the movie, compression, script engine and file size. Each frame shows a bar
// whose length and a marker whose place follow the frame number, so a picture of
// the movie tells which frame is on screen.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "tools/swfgen/swf_writer.h"

namespace velnor::swf {

struct FixtureOptions {
    int frames = 24;                         // 1..65535
    std::uint16_t frameRateFixed = 24 * 256;  // 8.8 fixed point; 0 allowed
    std::optional<int> stopFrame;            // 1..frames: its DoAction calls stop()
    // A frame whose DoAction jumps to `target`, as gotoAndStop (halts) or gotoAndPlay.
    struct Jump {
        int frame = 1, target = 1;
        bool halts = true;
    };
    std::optional<Jump> jump;
    Compression compression = Compression::None;
    bool actionScript3 = false;  // FileAttributes flag only; no script is added
    int width = 550, height = 400;
    std::size_t padToBytes = 0;  // the file is made at least this long
};

inline constexpr Rgba kFixtureBackground{245, 245, 235};

// Throws std::invalid_argument for options out of range (a stop frame outside the
// movie, a stop frame or jump in an ActionScript 3 movie, a zero or negative size).
Bytes makeFixtureMovie(const FixtureOptions& options);

}  // namespace velnor::swf
