/*
 * Produces a predictable test movie. Three rectangles are defined, placed in frame 1 and moved in
 * every later frame, so the bar's length and the marker's position show the frame number. Optional
 * DoAction tags stop the movie or jump at chosen frames. makeFixtureMovie checks the options; when
 * a minimum size is asked for, it rebuilds the movie with a padding tag of adjusted size until the
 * file is at or just above the target.
 */
#include "tools/swfgen/lesson_fixture.h"

#include <stdexcept>

namespace velnor::swf {
namespace {

Bytes buildFixture(const FixtureOptions& o, std::size_t paddingBody) {
    MovieOptions movieOptions;
    movieOptions.width = o.width;
    movieOptions.height = o.height;
    movieOptions.frameRateFixed = o.frameRateFixed;
    movieOptions.version = o.actionScript3 ? 10 : 8;
    MovieWriter movie(movieOptions);
    movie.fileAttributes(o.actionScript3 ? kActionScript3 : 0);
    movie.setBackgroundColor(kFixtureBackground);

    const double w = o.width, h = o.height;
    // Sizes follow the stage. At 550 x 400 the margin is 27.5, the bar is 48 high, the marker is
    // 40 square and the track is 495 wide, with the bar top at 324.5.
    const double margin = w * 0.05, barHeight = h * 0.12, markerSize = h * 0.1;
    const double trackWidth = w - 2 * margin;

    ShapeBuilder track;
    track.fill({200, 200, 200}).rectangle(0, 0, trackWidth, barHeight);
    ShapeBuilder bar;
    bar.fill({40, 110, 220}).rectangle(0, 0, trackWidth, barHeight);
    ShapeBuilder marker;
    marker.fill({230, 70, 50}).rectangle(0, 0, markerSize, markerSize);
    const auto trackId = movie.defineShape(track);
    const auto barId = movie.defineShape(bar);
    const auto markerId = movie.defineShape(marker);
    // The padding tag goes after the shape definitions and before every placement and frame tag.
    if (paddingBody > 0) movie.padding(paddingBody, 12345);

    const double barTop = h - margin - barHeight;
    const double markerTop = h * 0.3;
    for (int frame = 1; frame <= o.frames; ++frame) {
        const double progress = static_cast<double>(frame) / o.frames;
        // The bar grows from its left edge by frame/frames, so it reaches the full track width on
        // the last frame.
        const Matrix barMatrix = Matrix::scale(progress, 1, margin, barTop);
        const Matrix markerMatrix =
            Matrix::translate(margin + (trackWidth - markerSize) * (frame - 1) / std::max(1, o.frames - 1), markerTop);
        if (frame == 1) {
            movie.placeObject(1, trackId, Matrix::translate(margin, barTop));
            movie.placeObject(2, barId, barMatrix);
            movie.placeObject(3, markerId, markerMatrix);
        } else {
            movie.moveObject(2, barMatrix);
            movie.moveObject(3, markerMatrix);
        }
        if (o.stopFrame && *o.stopFrame == frame) {
            ActionAssembler halt;
            halt.stop();
            movie.doAction(halt);
        }
        if (o.jump && o.jump->frame == frame) {
            // As the authoring tool writes gotoAndStop(n) / gotoAndPlay(n).
            ActionAssembler go;
            // GotoFrame counts from zero, so target 1 is written as 0.
            go.gotoFrame(static_cast<std::uint16_t>(o.jump->target - 1));
            if (o.jump->halts) go.stop(); else go.play();
            movie.doAction(go);
        }
        movie.showFrame();
    }
    return movie.finish(o.compression);
}

}  // namespace

Bytes makeFixtureMovie(const FixtureOptions& o) {
    if (o.frames < 1 || o.frames > 0xFFFF) throw std::invalid_argument("frames must be 1..65535");
    if (o.width <= 0 || o.height <= 0 || o.width > 8000 || o.height > 8000)
        throw std::invalid_argument("size must be 1..8000 pixels each way");
    if (o.stopFrame && (*o.stopFrame < 1 || *o.stopFrame > o.frames))
        throw std::invalid_argument("the stop frame must lie within the movie");
    if (o.stopFrame && o.actionScript3)
        throw std::invalid_argument("a stop frame needs ActionScript 1/2; ActionScript 3 movies ignore DoAction");
    if (o.jump && (o.actionScript3 || o.jump->frame < 1 || o.jump->frame > o.frames || o.jump->target < 1 ||
                   o.jump->target > o.frames))
        throw std::invalid_argument("a jump needs ActionScript 1/2 and its frames within the movie");

    Bytes file = buildFixture(o, 0);
    if (file.size() >= o.padToBytes) return file;
    // The padding tag has a 6-byte header; its random contents keep a compressed
    // file about as large as the padding (a little larger), so a few rounds of
    // correction find a size just at or above the target.
    constexpr std::size_t kSlack = 512;
    const std::size_t deficit = o.padToBytes - file.size();
    // A deficit of 70 bytes or less starts from a 64-byte body.
    std::size_t body = deficit > 70 ? deficit - 6 : 64;
    Bytes best;
    for (int round = 0; round < 8; ++round) {
        Bytes attempt = buildFixture(o, body);
        const std::size_t size = attempt.size();
        // Keeps the smallest file that meets the target, even if a later round overshoots.
        if (size >= o.padToBytes && (best.empty() || size < best.size())) best = std::move(attempt);
        if (size >= o.padToBytes && size <= o.padToBytes + kSlack) break;
        if (size < o.padToBytes) {
            body += o.padToBytes - size;
        } else {
            const std::size_t over = size - o.padToBytes;
            // Shrinks the body by the overshoot, but never below 64 bytes. For example, a target
            // of 100000 and an attempt of 100900 take 900 bytes off the body.
            body = body > over + 64 ? body - over : 64;
        }
    }
    // If no round reached the target, one last build uses the most recently corrected body size.
    return best.empty() ? buildFixture(o, body) : best;
}

}  // namespace velnor::swf
