#pragma once
// Reading what the player needs to know about an SWF file without playing it: its
// frame count and rate, stage size, which script engine it needs, and the frames on
// which its own script halts the main timeline.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/runtime/types.h"

namespace velnor {

enum class SwfCompression { None, Zlib, Lzma };  // signatures FWS, CWS, ZWS

// A jump made by a frame's own top-level script to a frame known from the file
// (gotoAndStop / gotoAndPlay to a number or a label, with no condition before it).
struct SwfFrameJump {
    int frame = 0;   // the frame whose script jumps, from 1
    int target = 0;  // where the movie then stands, within 1..frameCount
    bool halts = false;  // gotoAndStop: halted on the target
    friend bool operator==(const SwfFrameJump&, const SwfFrameJump&) = default;
};

struct SwfInfo {
    SwfCompression compression = SwfCompression::None;
    std::uint8_t version = 0;
    // File length as the header declares it (uncompressed, header included).
    std::uint32_t declaredLength = 0;
    // Stage in pixels (twips / 20, rounded toward zero); left and top are usually 0.
    Rect stage;
    // Frame rate as stored: 8.8 fixed point (24 fps is 0x1800). 0 is possible.
    std::uint16_t frameRateFixed = 0;
    double frameRate() const { return frameRateFixed / 256.0; }
    // The rate it plays at: a header rate of 0 stands for 12 fps, the rate the
    // authoring tools default to, instead of never advancing.
    std::uint16_t playingRateFixed() const { return frameRateFixed != 0 ? frameRateFixed : 12 * 256; }
    // Frame count from the header (0 is possible in a damaged file).
    std::uint16_t frameCount = 0;
    // FileAttributes says the movie's scripts are ActionScript 3 (AVM2).
    bool actionScript3 = false;
    // Frames (counted from 1, ascending, no repeats) on entering which the movie halts
    // itself: their DoAction has a stop action, or a halting jump, in its top-level
    // code. Always empty for ActionScript 3 movies, whose players ignore DoAction.
    std::vector<int> stopFrames;
    // The frames' own jumps, ascending by frame, one per frame (its last). A halting
    // jump's frame is among stopFrames too; the movie then stands on the target.
    std::vector<SwfFrameJump> jumps;
    // The tag list ended early (a partial file); stopFrames covers what was read.
    bool tagsTruncated = false;
};

// The jump made by `frame` among `jumps` (ascending by frame); nullptr for none.
const SwfFrameJump* jumpFrom(const std::vector<SwfFrameJump>& jumps, int frame);

// Decompression never produces more than this many bytes, whatever the header says.
inline constexpr std::size_t kSwfMaxBodyBytes = 256u * 1024 * 1024;

// nullopt when the bytes are no SWF file or are too damaged to give the header:
// empty, truncated within the header, unknown signature, corrupt compressed data;
// also when `cancelled` (when given) turns true while the body is decompressed.
std::optional<SwfInfo> readSwfInfo(const ByteSet& fileBytes, const std::atomic<bool>* cancelled = nullptr);

// The same for a file on disk (a native path); nullopt when it cannot be read.
std::optional<SwfInfo> readSwfInfoFromFile(const std::filesystem::path& nativePath);

// The bytes of a local file, at most maxBytes of them (the rest is not read);
// nullopt when the file cannot be opened. The headless movie loader uses it too.
std::optional<ByteSet> readFileBytes(const std::filesystem::path& nativePath,
                                     std::size_t maxBytes = kSwfMaxBodyBytes + 8);

}  // namespace velnor
