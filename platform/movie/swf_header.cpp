#include "platform/movie/swf_header.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <tuple>
#include <variant>

#include "platform/movie/swf_decompress.h"

namespace velnor {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint16_t kTagEnd = 0;
constexpr std::uint16_t kTagShowFrame = 1;
constexpr std::uint16_t kTagDoAction = 12;
constexpr std::uint16_t kTagFrameLabel = 43;
constexpr std::uint16_t kTagFileAttributes = 69;
constexpr std::uint32_t kFileAttributeActionScript3 = 0x08;

constexpr std::uint8_t kActionEnd = 0x00;
constexpr std::uint8_t kActionPlay = 0x06;
constexpr std::uint8_t kActionStop = 0x07;
constexpr std::uint8_t kActionGotoFrame = 0x81;
constexpr std::uint8_t kActionGotoLabel = 0x8C;
constexpr std::uint8_t kActionPush = 0x96;
constexpr std::uint8_t kActionJump = 0x99;
constexpr std::uint8_t kActionIf = 0x9D;
constexpr std::uint8_t kActionGotoFrame2 = 0x9F;
constexpr std::uint8_t kActionDefineFunction2 = 0x8E;
constexpr std::uint8_t kActionDefineFunction = 0x9B;

std::uint16_t u16At(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::uint32_t u32At(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Reads the stage RECT at the start of the body: a 5-bit field size, then four
// signed fields (xmin, xmax, ymin, ymax) in twips. Returns the bytes it occupies.
std::optional<std::size_t> readStageRect(Bytes body, Rect& stage) {
    if (body.empty()) return std::nullopt;
    const unsigned nbits = body[0] >> 3;
    const std::size_t totalBits = 5 + 4 * std::size_t{nbits};
    const std::size_t byteCount = (totalBits + 7) / 8;
    if (body.size() < byteCount) return std::nullopt;
    std::size_t bitPos = 5;
    auto readSigned = [&]() -> std::int64_t {
        std::uint64_t v = 0;
        for (unsigned i = 0; i < nbits; ++i, ++bitPos) {
            const int bit = (body[bitPos / 8] >> (7 - bitPos % 8)) & 1;
            v = (v << 1) | static_cast<std::uint64_t>(bit);
        }
        if (nbits > 0 && (v >> (nbits - 1)) & 1) v |= ~std::uint64_t{0} << nbits;  // sign-extend
        return static_cast<std::int64_t>(v);
    };
    const std::int64_t xmin = readSigned(), xmax = readSigned(), ymin = readSigned(), ymax = readSigned();
    stage.left = static_cast<int>(xmin / 20);
    stage.top = static_cast<int>(ymin / 20);
    stage.width = static_cast<int>((xmax - xmin) / 20);
    stage.height = static_cast<int>((ymax - ymin) / 20);
    return byteCount;
}

// A jump's target as the code names it: a frame number (from 1) or a label.
using JumpTarget = std::variant<int, std::string>;

// What a frame's top-level code does to the main timeline.
struct FrameScript {
    bool stops = false;  // a stop action
    // The last jump to a known target with no condition before it; halts unless a
    // play follows it (GotoFrame and GotoLabel halt by themselves, GotoFrame2 says).
    std::optional<JumpTarget> jump;
    bool jumpHalts = false;
};

std::string cString(Bytes data) {
    const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    return std::string(data.begin(), end);
}

// A pushed float or double as a frame: one beyond a million, or not a number at all, is
// not kept (converting it to an int could overflow).
std::optional<JumpTarget> frameNumber(double number) {
    if (!std::isfinite(number) || std::abs(number) > 1e6) return std::nullopt;
    return JumpTarget(static_cast<int>(number));
}

// The one value of a Push record when it is a number or a text; nullopt otherwise.
std::optional<JumpTarget> singlePushedTarget(Bytes data) {
    if (data.empty()) return std::nullopt;
    const Bytes value = data.subspan(1);
    switch (data[0]) {
        case 0: {  // string: a label (a path to another clip is not the main timeline)
            const std::string text = cString(value);
            if (text.size() + 1 != value.size() || text.find_first_of(":/.") != std::string::npos) return std::nullopt;
            return JumpTarget(text);
        }
        case 1:  // float
            if (value.size() != 4) return std::nullopt;
            return frameNumber(std::bit_cast<float>(u32At(value, 0)));
        case 6: {  // double, its high word first
            if (value.size() != 8) return std::nullopt;
            const std::uint64_t bits = (std::uint64_t{u32At(value, 0)} << 32) | u32At(value, 4);
            return frameNumber(std::bit_cast<double>(bits));
        }
        case 7:  // integer
            if (value.size() != 4) return std::nullopt;
            return JumpTarget(static_cast<int>(static_cast<std::int32_t>(u32At(value, 0))));
        default: return std::nullopt;
    }
}

// Reads the top-level code of a DoAction body. Function bodies are skipped: a stop()
// inside a function halts only when it is called. A jump after a branch may not run,
// and one to a target worked out at run time cannot be known: neither is kept.
FrameScript readFrameScript(Bytes code) {
    FrameScript script;
    bool branched = false;
    std::optional<JumpTarget> pushed;  // what the action just before pushed
    const auto jumpTo = [&](std::optional<JumpTarget> target, bool halts) {
        script.jump.reset();
        if (branched || !target) return;
        script.jump = std::move(target);
        script.jumpHalts = halts;
    };
    std::size_t at = 0;
    while (at < code.size()) {
        const std::uint8_t op = code[at++];
        if (op == kActionEnd) break;
        std::optional<JumpTarget> pushedNow;
        if (op == kActionStop) {
            script.stops = true;
            script.jumpHalts = true;
        } else if (op == kActionPlay) {
            script.jumpHalts = false;
        }
        if (op >= 0x80) {
            if (at + 2 > code.size()) break;
            const std::size_t length = u16At(code, at);
            at += 2;
            if (at + length > code.size()) break;
            const Bytes data = code.subspan(at, length);
            if ((op == kActionDefineFunction || op == kActionDefineFunction2) && length >= 2) {
                // The record ends with the u16 size of the body that follows it.
                at += u16At(code, at + length - 2);
            } else if (op == kActionGotoFrame && length >= 2) {
                jumpTo(JumpTarget(u16At(data, 0) + 1), true);
            } else if (op == kActionGotoLabel) {
                jumpTo(JumpTarget(cString(data)), true);
            } else if (op == kActionGotoFrame2 && length >= 1) {
                const bool sceneBias = (data[0] & 2) != 0 && length >= 3;
                auto target = pushed;
                if (target && sceneBias) {
                    // Widened: an integer pushed near the top of its range must not overflow.
                    if (auto* number = std::get_if<int>(&*target))
                        *number = static_cast<int>(std::min<std::int64_t>(std::int64_t{*number} + u16At(data, 1),
                                                                          std::numeric_limits<int>::max()));
                }
                jumpTo(target, (data[0] & 1) == 0);
            } else if (op == kActionPush) {
                pushedNow = singlePushedTarget(data);
            } else if (op == kActionIf || op == kActionJump) {
                branched = true;
            }
            at += length;
        }
        pushed = std::move(pushedNow);
    }
    return script;
}

// Labels as the player finds them: in any letter case.
std::string lowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// Walks the tag list after the header, counting ShowFrame tags.
void scanTags(Bytes tags, SwfInfo& info) {
    std::size_t at = 0;
    int frame = 1;
    std::vector<int> stops;
    std::vector<std::pair<std::string, int>> labels;  // lower-case label, its frame
    std::vector<std::tuple<int, JumpTarget, bool>> jumps;  // frame, target, halts
    bool ended = false;
    while (at + 2 <= tags.size()) {
        const std::uint16_t codeAndLength = u16At(tags, at);
        at += 2;
        const std::uint16_t code = codeAndLength >> 6;
        std::size_t length = codeAndLength & 0x3F;
        if (length == 0x3F) {
            if (at + 4 > tags.size()) break;
            length = u32At(tags, at);
            at += 4;
        }
        if (code == kTagEnd) {
            ended = true;
            break;
        }
        const bool complete = length <= tags.size() - at;
        const Bytes body = tags.subspan(at, complete ? length : tags.size() - at);
        if (code == kTagFileAttributes && body.size() >= 1) {
            info.actionScript3 = (body[0] & kFileAttributeActionScript3) != 0;
        } else if (code == kTagShowFrame) {
            ++frame;
        } else if (code == kTagFrameLabel && complete) {
            labels.emplace_back(lowerAscii(cString(body)), frame);
        } else if (code == kTagDoAction && complete) {
            const FrameScript script = readFrameScript(body);
            if (script.stops && (stops.empty() || stops.back() != frame)) stops.push_back(frame);
            if (script.jump) jumps.emplace_back(frame, *script.jump, script.jumpHalts);
        }
        if (!complete) break;
        at += length;
    }
    info.tagsTruncated = !ended;
    if (info.actionScript3) return;
    // A jump's target, within the movie as the player keeps it; a label that is not
    // there makes no jump.
    const int last = std::max<int>(1, info.frameCount);
    const auto resolve = [&](const JumpTarget& target) -> std::optional<int> {
        if (const int* number = std::get_if<int>(&target)) return std::clamp(*number, 1, last);
        const std::string wanted = lowerAscii(std::get<std::string>(target));
        const auto found = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.first == wanted; });
        if (found == labels.end()) return std::nullopt;
        return std::clamp(found->second, 1, last);
    };
    for (const auto& [jumpFrame, target, halts] : jumps) {
        const auto resolved = resolve(target);
        if (!resolved) continue;
        if (!info.jumps.empty() && info.jumps.back().frame == jumpFrame) info.jumps.pop_back();  // its last counts
        info.jumps.push_back({jumpFrame, *resolved, halts});
        if (halts && std::find(stops.begin(), stops.end(), jumpFrame) == stops.end()) stops.push_back(jumpFrame);
    }
    std::sort(stops.begin(), stops.end());
    info.stopFrames = std::move(stops);
}

}  // namespace

const SwfFrameJump* jumpFrom(const std::vector<SwfFrameJump>& jumps, int frame) {
    const auto jump = std::lower_bound(jumps.begin(), jumps.end(), frame,
                                       [](const SwfFrameJump& j, int f) { return j.frame < f; });
    return jump != jumps.end() && jump->frame == frame ? &*jump : nullptr;
}

std::optional<SwfInfo> readSwfInfo(const ByteSet& fileBytes, const std::atomic<bool>* cancelled) {
    const Bytes file(fileBytes);
    if (file.size() < 8) return std::nullopt;
    SwfInfo info;
    if (file[1] != 'W' || file[2] != 'S') return std::nullopt;
    switch (file[0]) {
        case 'F': info.compression = SwfCompression::None; break;
        case 'C': info.compression = SwfCompression::Zlib; break;
        case 'Z': info.compression = SwfCompression::Lzma; break;
        default: return std::nullopt;
    }
    info.version = file[3];
    info.declaredLength = u32At(file, 4);
    if (info.declaredLength < 8) return std::nullopt;
    const std::size_t bodyLimit = std::min<std::size_t>(info.declaredLength - 8, kSwfMaxBodyBytes);

    ByteSet inflated;
    Bytes body;
    switch (info.compression) {
        case SwfCompression::None:
            body = file.subspan(8, std::min(file.size() - 8, bodyLimit));
            break;
        case SwfCompression::Zlib: {
            auto result = swf::inflateZlib(file.subspan(8), bodyLimit, cancelled);
            if (!result || result->cancelled) return std::nullopt;
            inflated = std::move(result->bytes);
            body = inflated;
            break;
        }
        case SwfCompression::Lzma: {
            // u32 compressed length, 5 property bytes, then the coded data.
            if (file.size() < 17) return std::nullopt;
            const std::size_t compressedLength = u32At(file, 8);
            const Bytes coded = file.subspan(17, std::min(file.size() - 17, compressedLength));
            auto result = swf::inflateLzma(file.subspan(12, 5), coded, info.declaredLength - 8, bodyLimit, cancelled);
            if (!result || result->cancelled) return std::nullopt;
            inflated = std::move(result->bytes);
            body = inflated;
            break;
        }
    }

    const auto rectBytes = readStageRect(body, info.stage);
    if (!rectBytes || body.size() < *rectBytes + 4) return std::nullopt;
    info.frameRateFixed = u16At(body, *rectBytes);
    info.frameCount = u16At(body, *rectBytes + 2);
    scanTags(body.subspan(*rectBytes + 4), info);
    return info;
}

std::optional<ByteSet> readFileBytes(const std::filesystem::path& nativePath, std::size_t maxBytes) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return std::nullopt;
    ByteSet bytes;
    constexpr std::size_t kChunk = 1 << 16;
    while (in && bytes.size() < maxBytes) {
        const std::size_t old = bytes.size();
        const std::size_t want = std::min(kChunk, maxBytes - old);
        bytes.resize(old + want);
        in.read(reinterpret_cast<char*>(bytes.data() + old), static_cast<std::streamsize>(want));
        bytes.resize(old + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<SwfInfo> readSwfInfoFromFile(const std::filesystem::path& nativePath) {
    std::error_code ec;
    if (std::filesystem::is_directory(nativePath, ec)) return std::nullopt;
    const auto bytes = readFileBytes(nativePath);
    if (!bytes) return std::nullopt;
    return readSwfInfo(*bytes);
}

}  // namespace velnor
