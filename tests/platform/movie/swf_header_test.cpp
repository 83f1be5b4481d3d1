// The header reader against movies made by our own writer, and against damaged input.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <random>

#include "platform/movie/swf_decompress.h"
#include "platform/movie/swf_header.h"
#include "tools/swfgen/lesson_fixture.h"
#include "tools/swfgen/swf_writer.h"

namespace velnor {
namespace {

using swf::Compression;
using swf::FixtureOptions;

ByteSet fixture(int frames, double fps, Compression c, std::optional<int> stop = std::nullopt, bool as3 = false) {
    FixtureOptions o;
    o.frames = frames;
    o.frameRateFixed = static_cast<std::uint16_t>(fps * 256);
    o.compression = c;
    o.stopFrame = stop;
    o.actionScript3 = as3;
    o.width = 640;
    o.height = 480;
    return swf::makeFixtureMovie(o);
}

struct HeaderCase {
    Compression compression;
    char signature;
    SwfCompression expected;
};

class HeaderForEachCompression : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderForEachCompression, ReadsWhatTheWriterWrote) {
    const auto& c = GetParam();
    const ByteSet file = fixture(37, 12.5, c.compression, 5);
    ASSERT_EQ(file[0], c.signature);
    const auto info = readSwfInfo(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->compression, c.expected);
    EXPECT_EQ(info->version, 8);
    EXPECT_EQ(info->frameCount, 37);
    EXPECT_EQ(info->frameRateFixed, 12 * 256 + 128);
    EXPECT_DOUBLE_EQ(info->frameRate(), 12.5);
    EXPECT_EQ(info->stage, (Rect{0, 0, 640, 480}));
    EXPECT_FALSE(info->actionScript3);
    EXPECT_EQ(info->stopFrames, std::vector<int>{5});
    EXPECT_FALSE(info->tagsTruncated);
    // The declared length is that of the uncompressed file.
    const ByteSet plain = fixture(37, 12.5, Compression::None, 5);
    EXPECT_EQ(info->declaredLength, plain.size());
}

INSTANTIATE_TEST_SUITE_P(Signatures, HeaderForEachCompression,
                         testing::Values(HeaderCase{Compression::None, 'F', SwfCompression::None},
                                         HeaderCase{Compression::Zlib, 'C', SwfCompression::Zlib},
                                         HeaderCase{Compression::Lzma, 'Z', SwfCompression::Lzma}));

TEST(SwfHeader, ActionScript3FlagComesFromFileAttributes) {
    for (auto c : {Compression::None, Compression::Zlib, Compression::Lzma}) {
        const auto as3 = readSwfInfo(fixture(3, 24, c, std::nullopt, true));
        ASSERT_TRUE(as3);
        EXPECT_TRUE(as3->actionScript3);
        const auto as2 = readSwfInfo(fixture(3, 24, c));
        ASSERT_TRUE(as2);
        EXPECT_FALSE(as2->actionScript3);
    }
}

TEST(SwfHeader, StopFramesOnlyFromTopLevelCodeOfTheMainTimeline) {
    swf::MovieWriter movie({});
    swf::ActionAssembler withFunction;  // stop() inside a function body: not a halt
    withFunction.defineFunction("later", {}, [](swf::ActionAssembler& body) { body.stop(); });
    withFunction.push("x", 1).setVariable();
    movie.doAction(withFunction);
    movie.showFrame();  // frame 1

    swf::ActionAssembler withFunction2;  // the same with DefineFunction2, then a real stop
    swf::Function2Options options;
    options.registerCount = 2;
    withFunction2.defineFunction2("f", options, [](swf::ActionAssembler& body) { body.stop().push(1).returnValue(); });
    withFunction2.pop();
    withFunction2.stop();
    movie.doAction(withFunction2);
    movie.showFrame();  // frame 2: halts

    // A stop inside a sprite's own timeline halts only the sprite.
    swf::ActionAssembler spriteStop;
    spriteStop.stop();
    movie.defineSprite({swf::MovieWriter::encodeTag(12, spriteStop.doActionBody())});
    movie.showFrame();  // frame 3

    swf::ActionAssembler pushedStopByte;  // 0x07 as data of a Push is not an action
    pushedStopByte.push(7, "\x07").pop().pop();
    movie.doAction(pushedStopByte);
    movie.showFrame();  // frame 4

    swf::ActionAssembler twoStops;  // two DoActions on one frame give the frame once
    twoStops.stop();
    movie.doAction(twoStops);
    movie.doAction(twoStops);
    movie.showFrame();  // frame 5
    movie.showFrame();  // frame 6

    const auto info = readSwfInfo(movie.finish(Compression::None));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frameCount, 6);
    EXPECT_EQ(info->stopFrames, (std::vector<int>{2, 5}));
}

// Jumps in a frame's own script, as the authoring tool writes gotoAndStop and
// gotoAndPlay: where the movie then stands, and whether it halts there.
TEST(SwfHeader, FramesJumpsAreReadWithTheirTargets) {
    swf::MovieWriter movie({});
    const auto frameWith = [&](const std::function<void(swf::ActionAssembler&)>& code) {
        swf::ActionAssembler a;
        code(a);
        movie.doAction(a);
        movie.showFrame();
    };
    frameWith([](auto& a) { a.gotoFrame(9).stop(); });                  // 1: gotoAndStop(10)
    frameWith([](auto& a) { a.gotoFrame(0).play(); });                  // 2: gotoAndPlay(1)
    frameWith([](auto& a) { a.gotoFrame(4); });                         // 3: GotoFrame alone halts
    frameWith([](auto& a) { a.gotoLabel("END").stop(); });              // 4: a label, any case
    frameWith([](auto& a) { a.push(6).gotoFrame2(false); });            // 5: gotoAndStop(6) by GotoFrame2
    frameWith([](auto& a) { a.push("end").gotoFrame2(true); });         // 6: gotoAndPlay("end")
    frameWith([](auto& a) {                                             // 7: after a condition: not known
        auto skip = a.newLabel();
        a.push(true).ifTrue(skip).gotoFrame(1).stop().bind(skip);
    });
    frameWith([](auto& a) { a.gotoLabel("nowhere").play(); });          // 8: no such label
    frameWith([](auto& a) { a.push("n").getVariable().gotoFrame2(false); });  // 9: worked out at run time
    movie.tag(43, {'e', 'n', 'd', 0});                                  // label "end" on frame 10
    frameWith([](auto& a) { a.gotoFrame(400).stop(); });                // 10: past the end: the last frame
    const auto info = readSwfInfo(movie.finish(Compression::None));
    ASSERT_TRUE(info);
    const std::vector<SwfFrameJump> expected{
        {1, 10, true}, {2, 1, false}, {3, 5, true}, {4, 10, true}, {5, 6, true}, {6, 10, false}, {10, 10, true}};
    EXPECT_EQ(info->jumps, expected);
    // Halting jumps halt on entering their frame; a conditional stop still counts, as before.
    EXPECT_EQ(info->stopFrames, (std::vector<int>{1, 3, 4, 5, 7, 10}));
}

// Numbers that no frame can have, as a broken or hostile lesson pushes them: a float
// far out of range, not a number or infinite is no known jump; an integer at the top of
// its range with a scene bias added lands on the last frame rather than wrapping round.
TEST(SwfHeader, JumpsToNumbersNoFrameCanHaveAreReadSafely) {
    const auto pushFloat = [](float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        return swf::Bytes{1, std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16), std::uint8_t(bits >> 24)};
    };
    swf::MovieWriter movie({});
    const auto frameWith = [&](const swf::Bytes& push, const swf::Bytes& gotoFrame2) {
        swf::ActionAssembler a;
        a.action(0x96, push).action(0x9F, gotoFrame2);
        movie.doAction(a);
        movie.showFrame();
    };
    const swf::Bytes stopThere{0x00}, stopWithBias{0x02, 0x10, 0x00};
    frameWith(pushFloat(6.0f), stopThere);                                      // 1: gotoAndStop(6)
    frameWith(pushFloat(-1.7e38f), stopThere);                                  // 2
    frameWith(pushFloat(std::numeric_limits<float>::quiet_NaN()), stopThere);   // 3
    frameWith(pushFloat(std::numeric_limits<float>::infinity()), stopThere);    // 4
    frameWith(swf::Bytes{7, 0xFF, 0xFF, 0xFF, 0x7F}, stopWithBias);             // 5: the largest integer, +16
    frameWith(swf::Bytes{7, 0xFE, 0xFF, 0xFF, 0xFF}, stopWithBias);             // 6: -2 + 16 = 14: the last
    const auto info = readSwfInfo(movie.finish(Compression::None));
    ASSERT_TRUE(info);
    const std::vector<SwfFrameJump> expected{{1, 6, true}, {5, 6, true}, {6, 6, true}};
    EXPECT_EQ(info->jumps, expected);
}

TEST(SwfHeader, StopActionsIgnoredInActionScript3Movies) {
    swf::MovieWriter movie({});
    movie.fileAttributes(swf::kActionScript3);
    swf::ActionAssembler halt;
    halt.stop();
    movie.doAction(halt);
    movie.showFrame();
    const auto info = readSwfInfo(movie.finish(Compression::None));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->actionScript3);
    EXPECT_TRUE(info->stopFrames.empty());
}

TEST(SwfHeader, RejectsWhatIsNoSwf) {
    const ByteSet good = fixture(4, 24, Compression::None);
    ByteSet badSignature = good;
    badSignature[0] = 'X';
    ByteSet badSecondLetter = good;
    badSecondLetter[1] = 'X';
    ByteSet zeroLength = good;
    std::fill(zeroLength.begin() + 4, zeroLength.begin() + 8, 0);
    ByteSet cwsWithGarbage = {'C', 'W', 'S', 10, 100, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ByteSet zwsWithGarbage = {'Z', 'W', 'S', 13, 100, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5};
    const std::vector<std::pair<const char*, ByteSet>> cases = {
        {"empty", {}},
        {"signature only", {'F', 'W', 'S'}},
        {"header without body", ByteSet(good.begin(), good.begin() + 8)},
        {"rect cut off", ByteSet(good.begin(), good.begin() + 10)},
        {"frame count cut off", ByteSet(good.begin(), good.begin() + 8 + 9 + 3)},
        {"unknown signature", badSignature},
        {"bad signature letter", badSecondLetter},
        {"declared length below header", zeroLength},
        {"text file", ByteSet{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}},
        {"CWS with corrupt zlib", cwsWithGarbage},
        {"ZWS with corrupt LZMA", zwsWithGarbage},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(readSwfInfo(bytes)) << name;
}

TEST(SwfHeader, CompressedFilesCutShortWithinTheHeaderAreRejected) {
    for (auto c : {Compression::Zlib, Compression::Lzma}) {
        const ByteSet file = fixture(10, 24, c);
        for (std::size_t keep : {std::size_t{8}, std::size_t{9}, std::size_t{12}, std::size_t{16}}) {
            EXPECT_FALSE(readSwfInfo(ByteSet(file.begin(), file.begin() + keep))) << keep;
        }
    }
}

TEST(SwfHeader, TruncatedTagListKeepsHeaderAndStopsSeenSoFar) {
    // A 200-frame movie that stops on frames 3 and 150 (second stop added by hand).
    swf::MovieWriter movie({});
    swf::ActionAssembler halt;
    halt.stop();
    for (int frame = 1; frame <= 200; ++frame) {
        if (frame == 3 || frame == 150) movie.doAction(halt);
        swf::ShapeBuilder s;
        s.fill({1, 2, 3}).rectangle(0, 0, frame, 10);
        movie.defineShape(s);
        movie.showFrame();
    }
    const ByteSet plain = movie.finish(Compression::None);
    for (auto c : {Compression::None, Compression::Zlib, Compression::Lzma}) {
        const ByteSet full = swf::compressMovie(plain, c);
        const auto whole = readSwfInfo(full);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->stopFrames, (std::vector<int>{3, 150}));
        const ByteSet half(full.begin(), full.begin() + full.size() / 2);
        const auto info = readSwfInfo(half);
        ASSERT_TRUE(info) << static_cast<int>(c);
        EXPECT_EQ(info->frameCount, 200);
        EXPECT_TRUE(info->tagsTruncated);
        EXPECT_EQ(info->stopFrames, std::vector<int>{3});
    }
}

// Whatever the reader returns must be usable: stop frames ascending, unique, from 1.
void expectSane(const std::optional<SwfInfo>& info) {
    if (!info) return;
    for (std::size_t i = 0; i < info->stopFrames.size(); ++i) {
        EXPECT_GE(info->stopFrames[i], 1);
        if (i > 0) {
            EXPECT_LT(info->stopFrames[i - 1], info->stopFrames[i]);
        }
    }
}

TEST(SwfHeader, RandomAndMutatedBytesGiveNothingOrSaneInfo) {
    std::mt19937 random(20240611);
    const ByteSet seeds[] = {fixture(30, 24, Compression::None, 7), fixture(30, 24, Compression::Zlib, 7),
                             fixture(30, 24, Compression::Lzma, 7)};
    for (int round = 0; round < 300; ++round) {
        ByteSet bytes = seeds[round % 3];
        // Flip a few bytes anywhere, then cut at a random place.
        for (int i = 0; i < 4; ++i) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        bytes.resize(random() % (bytes.size() + 1));
        expectSane(readSwfInfo(bytes));
    }
    for (int round = 0; round < 100; ++round) {
        ByteSet bytes(random() % 200);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        if (!bytes.empty()) bytes[0] = "FCZ"[round % 3];
        if (bytes.size() > 2) {
            bytes[1] = 'W';
            bytes[2] = 'S';
        }
        expectSane(readSwfInfo(bytes));
    }
}

TEST(SwfHeader, HugeDeclaredLengthDoesNotAllocateIt) {
    // A small zlib body claiming 4 GB: reading stops at the real end of the data.
    ByteSet file = fixture(5, 24, Compression::Zlib);
    std::fill(file.begin() + 4, file.begin() + 8, 0xFF);
    const auto info = readSwfInfo(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->declaredLength, 0xFFFFFFFFu);
    EXPECT_EQ(info->frameCount, 5);
}

// A movie of a few hundred KB that decompresses to 16 MB (a tag of zeros).
ByteSet bulkyMovie(Compression compression) {
    swf::MovieWriter movie({});
    swf::Bytes zeros(16u << 20, 0);
    movie.tag(87, zeros);  // DefineBinaryData: kept, never shown
    movie.showFrame();
    return swf::compressMovie(movie.finish(Compression::None), compression);
}

// A load nobody waits for must free its thread at once: told to stop, a decoder
// produces nothing more, however much the stream still holds.
TEST(SwfHeader, DecompressionStopsAtACancel) {
    for (const Compression c : {Compression::Zlib, Compression::Lzma}) {
        const ByteSet file = bulkyMovie(c);
        SCOPED_TRACE(file[0]);
        const std::span<const std::uint8_t> bytes(file);
        const std::uint64_t declared = file[4] | file[5] << 8 | file[6] << 16 | std::uint64_t{file[7]} << 24;
        const auto inflate = [&](const std::atomic<bool>* cancelled) {
            return c == Compression::Zlib
                       ? swf::inflateZlib(bytes.subspan(8), kSwfMaxBodyBytes, cancelled)
                       : swf::inflateLzma(bytes.subspan(12, 5), bytes.subspan(17), declared - 8, kSwfMaxBodyBytes,
                                          cancelled);
        };
        const std::atomic<bool> going{false}, cancelled{true};
        const auto whole = inflate(&going);
        ASSERT_TRUE(whole);
        EXPECT_FALSE(whole->cancelled);
        EXPECT_EQ(whole->bytes.size(), declared - 8);
        const auto stopped = inflate(&cancelled);
        ASSERT_TRUE(stopped);
        EXPECT_TRUE(stopped->cancelled);
        EXPECT_LT(stopped->bytes.size(), 1u << 20) << "it went on decoding";

        EXPECT_TRUE(readSwfInfo(file, &going));
        EXPECT_FALSE(readSwfInfo(file, &cancelled));
    }
}

TEST(SwfHeader, ReadsFromFileAndReportsMissingFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "velnor_swf_header_test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "lesson.swf";
    const ByteSet bytes = fixture(9, 24, Compression::Lzma, 9);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto info = readSwfInfoFromFile(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frameCount, 9);
    EXPECT_EQ(info->stopFrames, std::vector<int>{9});
    EXPECT_FALSE(readSwfInfoFromFile(dir / "missing.swf"));
    EXPECT_FALSE(readSwfInfoFromFile(dir));  // a folder
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velnor
