// Encodings of the SWF writer that the header reader does not look at: the AVM1
// assembler's byte code and the bit fields, checked against hand-assembled bytes.
#include <gtest/gtest.h>

#include "platform/movie/swf_header.h"
#include "tools/swfgen/idle_movie.h"
#include "tools/swfgen/lesson_fixture.h"
#include "tools/swfgen/swf_writer.h"

namespace velnor::swf {
namespace {

// One Push action holds all eight values: its length 29 is the sum 4 + 5 + 5 + 9 + 2 + 1 + 1 + 2
// of the entries below. Each entry starts with its type byte, and -1 is written as a four-byte
// two's-complement integer.
TEST(Avm1Assembler, PushEncodesEachValueKind) {
    ActionAssembler a;
    a.push("ab", 7, -1, 1.5, true, Null{}, Undefined{}, Register{3});
    const Bytes expected = {
        0x96, 29, 0,                                     // Push, length 29
        0, 'a', 'b', 0,                                  // string
        7, 7, 0, 0, 0,                                   // integer 7
        7, 0xFF, 0xFF, 0xFF, 0xFF,                       // integer -1
        6, 0x00, 0x00, 0xF8, 0x3F, 0x00, 0x00, 0x00, 0x00,  // double 1.5, high word first
        5, 1,                                            // true
        2,                                               // null
        3,                                               // undefined
        4, 3,                                            // register 3
    };
    EXPECT_EQ(a.code(), expected);
}

// Byte layout: push(true) 0–4, If 5–9, Jump 10–14, Stop 15, so 16 bytes in all. A branch's signed
// 16-bit offset sits in the last two bytes of its action, low byte first.
TEST(Avm1Assembler, BranchesResolveForwardAndBackward) {
    ActionAssembler a;
    auto top = a.newLabel(), end = a.newLabel();
    a.bind(top);
    a.push(true).ifTrue(end);  // 5 + 5 bytes
    a.jump(top);               // 5 bytes
    a.bind(end);
    a.stop();
    const Bytes code = a.code();
    ASSERT_EQ(code.size(), 16u);
    // If at 5: offset counts from its end (10) to `end` (15): +5.
    EXPECT_EQ(code[5], 0x9D);
    EXPECT_EQ(code[8], 5);
    EXPECT_EQ(code[9], 0);
    // Jump at 10: from its end (15) back to 0: -15.
    EXPECT_EQ(code[10], 0x99);
    EXPECT_EQ(static_cast<std::int16_t>(code[13] | (code[14] << 8)), -15);
    // code() ends at the Stop, while doActionBody() adds the terminating 0x00 after it.
    EXPECT_EQ(a.doActionBody().back(), 0x00);
}

// code() throws for a label that was never bound. op() rejects 0x96 because it is a payload opcode
// (0x80 or above), and action() rejects payload bytes on 0x07, which is below 0x80.
TEST(Avm1Assembler, UnboundLabelAndMisusedOpcodesAreErrors) {
    ActionAssembler a;
    a.jump(a.newLabel());
    EXPECT_THROW(a.code(), std::logic_error);
    ActionAssembler b;
    EXPECT_THROW(b.op(0x96), std::invalid_argument);
    EXPECT_THROW(b.action(0x07, {1}), std::invalid_argument);
    auto l = b.newLabel();
    b.bind(l);
    EXPECT_THROW(b.bind(l), std::logic_error);
}

// Length 8 counts only the header fields "f\0" (2), parameter count (2), "x\0" (2) and body size
// (2). The body follows outside that length: Push of "x" (6 bytes), GetVariable 0x1C and Return
// 0x3E make 8.
TEST(Avm1Assembler, FunctionsCarryTheirBodySize) {
    ActionAssembler a;
    a.defineFunction("f", {"x"}, [](ActionAssembler& body) { body.push("x").getVariable().returnValue(); });
    const Bytes code = a.code();
    // 0x9B, len, "f\0", 1 param, "x\0", body size, then the 8-byte body.
    const Bytes expected = {0x9B, 8, 0, 'f', 0, 1, 0, 'x', 0, 8, 0, 0x96, 3, 0, 0, 'x', 0, 0x1C, 0x3E};
    EXPECT_EQ(code, expected);

    ActionAssembler b;
    Function2Options options{.registerCount = 3, .flags = 0x0002, .parameters = {{1, "lesson"}}};
    b.defineFunction2("", options, [](ActionAssembler& body) { body.push(Register{1}).returnValue(); });
    const Bytes code2 = b.code();
    // Length 16 is name "\0" (1) + parameter count (2) + register count (1) + flags (2) + register
    // 1 with "lesson\0" (8) + body size (2). The body is a register push (5) plus Return (1), so
    // 6.
    const Bytes expected2 = {0x8E, 16, 0, 0, 1, 0, 3, 0x02, 0, 1, 'l', 'e', 's', 's', 'o', 'n', 0, 6, 0,
                             0x96, 2, 0, 4, 1, 0x3E};
    EXPECT_EQ(code2, expected2);
}

// Arguments are pushed last first and then their count. "_root.clip" resolves as GetVariable on
// its first segment and GetMember on the next, before the method name and CallMethod.
TEST(Avm1Assembler, CallHelpersFollowStackOrder) {
    ActionAssembler a;
    a.callMethodOn("_root.clip", "loadMovie", {std::string("lesson.swf")});
    ActionAssembler byHand;
    byHand.push("lesson.swf", 1).push("_root").getVariable().push("clip").getMember().push("loadMovie").callMethod();
    EXPECT_EQ(a.code(), byHand.code());

    ActionAssembler f;
    f.callFunctionNamed("report", {1.0, std::string("x")});
    ActionAssembler fByHand;
    // The double 1.0 is expected to encode the same as the integer 1, and the argument count 2
    // comes before the name.
    fByHand.push("x", 1, 2, "report").callFunction();
    EXPECT_EQ(f.code(), fByHand.code());
}

// The fields 101, 1110, 1 and 11 fill 10 bits. flush() zero-pads the last byte, giving 10111101
// 11000000.
TEST(BitWriter, FieldsAreMostSignificantBitFirst) {
    BitWriter bits;
    bits.ub(0b101, 3);
    bits.sb(-2, 4);  // 1110
    bits.ub(1, 1);
    bits.ub(0b11, 2);
    EXPECT_EQ(bits.flush(), (Bytes{0b10111101, 0b11000000}));
    EXPECT_EQ(signedBits(0), 1);
    EXPECT_EQ(signedBits(-1), 1);
    EXPECT_EQ(signedBits(1), 2);
    // 11000 needs 14 magnitude bits plus a sign bit. -16384 is -2^14, which also fits in 15 signed
    // bits.
    EXPECT_EQ(signedBits(11000), 15);
    EXPECT_EQ(signedBits(-16384), 15);
    EXPECT_EQ(unsignedBits(0), 0);
    EXPECT_EQ(unsignedBits(4), 3);
}

// The short header packs code << 6 | length into a little-endian u16, so tag 1 with an empty body
// is 0x0040. Length 63 marks the long form, which adds a 32-bit length. That is why 62 bytes stay
// short and 63 do not.
TEST(MovieWriter, LongTagsUseTheLongHeader) {
    EXPECT_EQ(MovieWriter::encodeTag(1, {}), (Bytes{0x40, 0x00}));
    const Bytes body(62, 0xAA);
    EXPECT_EQ(MovieWriter::encodeTag(12, body).size(), 2u + 62);
    const Bytes longBody(63, 0xAA);
    const Bytes tag = MovieWriter::encodeTag(12, longBody);
    ASSERT_EQ(tag.size(), 6u + 63);
    EXPECT_EQ(tag[0], 0x3F);  // 12 << 6 | 0x3F = 0x033F
    EXPECT_EQ(tag[1], 0x03);
    EXPECT_EQ(tag[2], 63);
}

// Only the uncompressed file is expected to hit 1 MiB exactly. Compressed files may land up to 4
// KiB above it, and each must still parse with its frame count intact.
TEST(LessonFixture, PaddedToTheRequestedSize) {
    for (auto c : {Compression::None, Compression::Zlib, Compression::Lzma}) {
        FixtureOptions o;
        o.frames = 48;
        o.compression = c;
        o.padToBytes = 1 << 20;
        const Bytes file = makeFixtureMovie(o);
        EXPECT_GE(file.size(), o.padToBytes);
        EXPECT_LT(file.size(), o.padToBytes + 4096);
        if (c == Compression::None) {
            EXPECT_EQ(file.size(), o.padToBytes);
        }
        const auto info = readSwfInfo(file);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->frameCount, 48);
    }
}

// Three invalid options are checked: a stop frame beyond the last frame, a stop frame in an
// ActionScript 3 movie, and zero frames.
TEST(LessonFixture, RejectsImpossibleOptions) {
    FixtureOptions stopOutside;
    stopOutside.frames = 5;
    stopOutside.stopFrame = 6;
    EXPECT_THROW(makeFixtureMovie(stopOutside), std::invalid_argument);
    FixtureOptions stopInAs3;
    stopInAs3.stopFrame = 1;
    stopInAs3.actionScript3 = true;
    EXPECT_THROW(makeFixtureMovie(stopInAs3), std::invalid_argument);
    FixtureOptions noFrames;
    noFrames.frames = 0;
    EXPECT_THROW(makeFixtureMovie(noFrames), std::invalid_argument);
}

TEST(IdleMovie, IsALoopingAnimationOfTheExpectedShape) {
    const auto info = readSwfInfo(makeIdleMovie());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->stage, (Rect{0, 0, 550, 400}));
    // The frame rate is 8.8 fixed point, so 24 * 256 is 24 fps.
    EXPECT_EQ(info->frameRateFixed, 24 * 256);
    EXPECT_EQ(info->frameCount, kIdleFrames);
    EXPECT_TRUE(info->stopFrames.empty());  // it must loop, never halt
    EXPECT_FALSE(info->actionScript3);
}

}  // namespace
}  // namespace velnor::swf
