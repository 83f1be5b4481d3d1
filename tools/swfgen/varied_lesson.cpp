/*
 * Builds test SWF movies of one content kind chosen by the options, with the seed driving counts,
 * sizes, colours and compression. makeVariedLesson sends ActionScript 3 requests to the fixture
 * generator; otherwise it opens a 550 by 400 version 8 movie, sets its background and hands it to
 * one add function. Every add function other than addShapes writes its own script or sound tags
 * first and then calls addShapes, which alone emits the frames. Each kind uses its own depths:
 * shapes 10 to 19, pictures from 20, text 30 and script clips from 100.
 */
#include "tools/swfgen/varied_lesson.h"

#include <string>

#include "tools/swfgen/lesson_fixture.h"
#include "tools/swfgen/sound_tags.h"

namespace velnor::swf {
namespace {

// Each channel is 40 plus the seed times a channel factor modulo 200, so it stays in 40 to 239;
// seed 1 gives 93, 137, 71. The unsigned product wraps for large seeds, which changes the channel
// but not its range.
Rgba colourOf(std::uint32_t seed) {
    return {static_cast<std::uint8_t>(40 + seed * 53 % 200), static_cast<std::uint8_t>(40 + seed * 97 % 200),
            static_cast<std::uint8_t>(40 + seed * 31 % 200)};
}

// Shapes that move and turn over the frames.
void addShapes(MovieWriter& movie, const VariedLessonOptions& o) {
    // There are 3 to 10 shapes. They cycle circle, rounded rectangle, triangle by index, and the
    // circle radius grows by 3 per index.
    const int count = 3 + static_cast<int>(o.seed % 8);
    std::vector<std::uint16_t> ids;
    for (int i = 0; i < count; ++i) {
        ShapeBuilder shape;
        shape.fill(colourOf(o.seed + i)).line(2, {0, 0, 0});
        if (i % 3 == 0) shape.circle(0, 0, 20 + i * 3);
        else if (i % 3 == 1) shape.roundedRectangle(-30, -20, 60, 40, 8);
        else shape.polygon({{0, -30}, {26, 15}, {-26, 15}});
        ids.push_back(movie.defineShape(shape));
    }
    // Frame 0 places each shape at depth 10 + i and later frames only move it there, so every
    // depth is placed before it is moved. With frames at zero or below, no frame is shown.
    for (int frame = 0; frame < o.frames; ++frame) {
        for (int i = 0; i < count; ++i) {
            const auto depth = static_cast<std::uint16_t>(10 + i);
            // x advances 4 per frame and wraps within 40 to 509, while y stays fixed within 40 to
            // 359, both inside the 550 by 400 stage; shape 2 on frame 3 turns by 21 and sits at
            // 186, 122.
            const Matrix at = Matrix::rotate(frame * (5 + i), 40 + (i * 67 + frame * 4) % 470, 40 + (i * 41) % 320);
            if (frame == 0) movie.placeObject(depth, ids[i], at);
            else movie.moveObject(depth, at);
        }
        movie.showFrame();
    }
}

// bitmap = new flash.display.BitmapData(w, h, false, colour); bitmap.noise(seed);
// this.createEmptyMovieClip("picture" + n, depth).attachBitmap(bitmap, 1)
void addBitmapsByScript(MovieWriter& movie, const VariedLessonOptions& o) {
    ActionAssembler a;
    // There are 2 to 4 pictures with sides from 128 to 511; their clips take depths from 20 up and
    // step 60 along x.
    const int count = 2 + static_cast<int>(o.seed % 3);
    for (int n = 0; n < count; ++n) {
        const double side = 128 + (o.seed * 37 + n * 91) % 384;
        const std::string clip = "picture" + std::to_string(n);
        a.push("bitmap");
        // Arguments go on the stack last first, followed by their count, then the object and the
        // method name: here colour, opaque flag, height, width and 4. The colour keeps the top
        // byte set and takes its low 24 bits from the wrapped seed product.
        a.push(static_cast<double>(0xFF000000u | (o.seed * 2654435761u >> 8)), false, side, side, 4.0);
        a.pushPath("flash.display").push("BitmapData").newMethod();
        a.setVariable();
        a.callMethodOn("bitmap", "noise", {static_cast<double>(o.seed + n)}).pop();
        a.callMethodOn("this", "createEmptyMovieClip", {clip, static_cast<double>(20 + n)}).pop();
        // attachBitmap(bitmap, 1) is built by hand: depth 1, the bitmap value, count 2, then the
        // clip and the method name.
        a.push(1.0).push("bitmap").getVariable().push(2.0).pushPath("this." + clip).push("attachBitmap").callMethod().pop();
        a.pushPath("this." + clip).push("_x", 20.0 + n * 60).setMember();
    }
    movie.doAction(a);
    addShapes(movie, o);
}

void addSound(MovieWriter& movie, const VariedLessonOptions& o) {
    // The value passed ranges from 11025 to 26025 in steps of 5000, picked by seed modulo 4.
    const auto sound = defineToneSound(movie, 22050 / 2 + (o.seed % 4) * 5000, o.seed);
    startSound(movie, sound);
    addShapes(movie, o);
}

// this.createTextField("words", 30, 20, 20, 500, 300); words.multiline = true; words.wordWrap = true;
// words.text = "..."
void addText(MovieWriter& movie, const VariedLessonOptions& o) {
    std::string words;
    // The text has 40 to 99 words, each "word" followed by a number below 97.
    for (std::uint32_t i = 0; i < 40 + o.seed % 60; ++i) words += "word" + std::to_string((o.seed + i) % 97) + " ";
    ActionAssembler a;
    a.callMethodOn("this", "createTextField", {std::string("words"), 30.0, 20.0, 20.0, 500.0, 300.0}).pop();
    a.pushPath("this.words").push("multiline", true).setMember();
    a.pushPath("this.words").push("wordWrap", true).setMember();
    a.pushPath("this.words").push("text", words).setMember();
    movie.doAction(a);
    addShapes(movie, o);
}

// Clips made and data built by script: for (i = 0; i < n; ++i) { this.createEmptyMovieClip("c" + i, 100 + i);
// list.push({index: i, name: "item" + i}); }
void addScript(MovieWriter& movie, const VariedLessonOptions& o) {
    // The loop runs 200 to 999 times, and its clips take depths 100 to 1098, clear of the shape,
    // picture and text depths.
    const double count = 200 + o.seed % 800;
    ActionAssembler a;
    a.push("list", 0.0).initArray().setVariable();
    a.push("i", 0.0).setVariable();
    const auto loop = a.newLabel();
    const auto done = a.newLabel();
    a.bind(loop);
    // The loop ends once i < count is false, so the body runs exactly count times.
    a.push("i").getVariable().push(count).less2().not_().ifTrue(done);
    // The stack for createEmptyMovieClip holds depth 100 + i, then the name "c" + i (add2 joins
    // the string and the number), then count 2, this and the method name.
    a.push("i").getVariable().push(100.0).add2();
    a.push("c").push("i").getVariable().add2();
    a.push(2.0).push("this").getVariable().push("createEmptyMovieClip").callMethod().pop();
    a.push("name", "item").push("i").getVariable().add2();  // InitObject takes name, value pairs
    a.push("index").push("i").getVariable();
    // Builds {name: "item" + i, index: i} from the two pairs above and leaves it on the stack as
    // the single argument to list.push.
    a.push(2.0).initObject();
    a.push(1.0).push("list").getVariable().push("push").callMethod().pop();
    // This is i = i + 1; the name is pushed before the value so setVariable finds both.
    a.push("i").push("i").getVariable().increment().setVariable();
    a.jump(loop);
    a.bind(done);
    movie.doAction(a);
    addShapes(movie, o);
}

}  // namespace

Bytes makeVariedLesson(const VariedLessonOptions& o) {
    // ActionScript 3 movies come from the fixture generator with a frame rate of 12 to 30 in 8.8
    // fixed point, padded to 20000 to 290000 bytes; seed 5 gives 17 * 256 and 170000 bytes.
    if (o.content == LessonContent::ActionScript3) {
        FixtureOptions fixture;
        fixture.frames = o.frames;
        fixture.actionScript3 = true;
        fixture.frameRateFixed = static_cast<std::uint16_t>((12 + o.seed % 19) * 256);
        fixture.padToBytes = 20000 + (o.seed % 10) * 30000;
        return makeFixtureMovie(fixture);
    }
    // 24 * 256 is 24 frames per second in 8.8 fixed point.
    MovieWriter movie({.width = 550, .height = 400, .frameRateFixed = 24 * 256, .version = 8});
    movie.fileAttributes(0);
    movie.setBackgroundColor(colourOf(o.seed * 7 + 3));
    switch (o.content) {
        case LessonContent::Shapes: addShapes(movie, o); break;
        case LessonContent::Bitmaps: addBitmapsByScript(movie, o); break;
        case LessonContent::Sound: addSound(movie, o); break;
        case LessonContent::Text: addText(movie, o); break;
        case LessonContent::Script: addScript(movie, o); break;
        // This case has already returned above; it is listed so the switch covers every kind.
        case LessonContent::ActionScript3: break;
    }
    // Odd seeds give zlib compression and even seeds none.
    return movie.finish(o.seed % 2 ? Compression::Zlib : Compression::None);
}

}  // namespace velnor::swf
