#pragma once
// Reading what the player needs to know about an SWF file without playing it: its
// frame count and rate, stage size, which script engine it needs, and the frames on
// which its own script halts the main timeline.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/runtime/types.h"

namespace velnor {

enum class SwfCompression { None, Zlib, Lzma };  // signatures FWS, CWS, ZWS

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
    // Frames (counted from 1, ascending, no repeats) whose DoAction has a stop
    // action in its top-level code: the movie halts itself on entering them.
    // Always empty for ActionScript 3 movies, whose players ignore DoAction.
    std::vector<int> stopFrames;
    // The tag list ended early (a partial file); stopFrames covers what was read.
    bool tagsTruncated = false;
};

// Decompression never produces more than this many bytes, whatever the header says.
inline constexpr std::size_t kSwfMaxBodyBytes = 256u * 1024 * 1024;

// nullopt when the bytes are no SWF file or are too damaged to give the header:
// empty, truncated within the header, unknown signature, corrupt compressed data.
std::optional<SwfInfo> readSwfInfo(const ByteSet& fileBytes);

// The same for a file on disk (a native path); nullopt when it cannot be read.
std::optional<SwfInfo> readSwfInfoFromFile(const std::filesystem::path& nativePath);

// The bytes of a local file, at most maxBytes of them (the rest is not read);
// nullopt when the file cannot be opened. The headless movie loader uses it too.
std::optional<ByteSet> readFileBytes(const std::filesystem::path& nativePath,
                                     std::size_t maxBytes = kSwfMaxBodyBytes + 8);

}  // namespace velnor
