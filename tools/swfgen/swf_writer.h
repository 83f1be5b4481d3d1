#pragma once
// Writing SWF movies from code: the lesson fixtures of the tests, the idle movie and
// the engine host movie.
//
// Use:
//     swf::MovieWriter movie({.width = 550, .height = 400, .frameRateFixed = 24 * 256});
//     movie.fileAttributes(swf::kUseNetwork);        // first tag, as players expect
//     movie.setBackgroundColor({255, 255, 255});
//     swf::ShapeBuilder box;
//     box.fill({200, 40, 40}).rectangle(0, 0, 100, 50);   // pixels
//     const auto id = movie.defineShape(box);
//     movie.placeObject(1, id, swf::Matrix::translate(20, 30));
//     movie.showFrame();
//     movie.moveObject(1, swf::Matrix::translate(40, 30));
//     swf::ActionAssembler a; a.stop(); movie.doAction(a);
//     movie.showFrame();
//     swf::Bytes file = movie.finish(swf::Compression::Zlib);
//
// The header's frame count is the number of showFrame() calls. Coordinates in the
// builder and matrices are pixels (doubles), written as twips (1/20 px).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/swfgen/avm1_assembler.h"
#include "tools/swfgen/swf_bits.h"

namespace velnor::swf {

enum class Compression { None, Zlib, Lzma };

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// FileAttributes flags.
inline constexpr std::uint32_t kUseNetwork = 0x01;
inline constexpr std::uint32_t kActionScript3 = 0x08;
inline constexpr std::uint32_t kHasMetadata = 0x10;

// 2D transform: x' = scaleX*x + rotateSkew1*y + translateX, y' = rotateSkew0*x + scaleY*y + translateY.
struct Matrix {
    double scaleX = 1, scaleY = 1, rotateSkew0 = 0, rotateSkew1 = 0;
    double translateX = 0, translateY = 0;  // pixels

    static Matrix translate(double x, double y);
    static Matrix scale(double sx, double sy, double x = 0, double y = 0);
    // Rotation by `degrees` (clockwise on screen), then placement at (x, y).
    static Matrix rotate(double degrees, double x = 0, double y = 0);
};

// Multiplies the colour channels (0..1) of a placed object; alpha fades it.
struct ColorTransform {
    double red = 1, green = 1, blue = 1, alpha = 1;
};

// Builds the outline of a shape with solid fills and optional lines. Contours are
// filled on their right-hand side (the inside of a clockwise contour on screen);
// the helpers draw clockwise.
class ShapeBuilder {
public:
    // Starts using a new solid fill (and no line) for the contours that follow.
    ShapeBuilder& fill(Rgba color);
    // Adds an outline of `width` pixels to the contours that follow (none: width 0).
    ShapeBuilder& line(double width, Rgba color);
    ShapeBuilder& moveTo(double x, double y);
    ShapeBuilder& lineTo(double x, double y);
    // Quadratic curve through a control point.
    ShapeBuilder& curveTo(double controlX, double controlY, double x, double y);

    ShapeBuilder& rectangle(double x, double y, double width, double height);
    ShapeBuilder& ellipse(double centerX, double centerY, double radiusX, double radiusY);
    ShapeBuilder& circle(double centerX, double centerY, double radius) {
        return ellipse(centerX, centerY, radius, radius);
    }
    // Rectangle with rounded corners of radius r.
    ShapeBuilder& roundedRectangle(double x, double y, double width, double height, double r);
    ShapeBuilder& polygon(const std::vector<std::pair<double, double>>& points);

    // Tag body of DefineShape (or DefineShape3 when a colour is translucent) for `id`.
    Bytes shapeTagBody(std::uint16_t id, bool& needsAlpha) const;

private:
    struct Edge {
        enum Kind { Move, Line, Curve } kind;
        std::int32_t cx, cy, x, y;  // twips; control point only for curves
        int fillStyle;              // 1-based, valid for Move
        int lineStyle;              // 1-based or 0, valid for Move
    };
    struct LineStyle {
        std::uint16_t width;
        Rgba color;
    };
    std::vector<Rgba> fills_;
    std::vector<LineStyle> lines_;
    std::vector<Edge> edges_;
    int currentFill_ = 0;
    int currentLine_ = 0;
};

struct MovieOptions {
    int width = 550;  // pixels
    int height = 400;
    std::uint16_t frameRateFixed = 24 * 256;  // 8.8 fixed point
    std::uint8_t version = 10;
};

class MovieWriter {
public:
    explicit MovieWriter(MovieOptions options);

    void fileAttributes(std::uint32_t flags);
    void setBackgroundColor(Rgba color);
    // Returns the character id given to the shape.
    std::uint16_t defineShape(const ShapeBuilder& shape);
    // A movie clip (sprite) whose timeline is the given frames of control tags
    // (use spriteFrame() to build one); returns its character id.
    std::uint16_t defineSprite(const std::vector<Bytes>& frames);
    static Bytes placeTag(std::uint16_t depth, std::optional<std::uint16_t> character, const Matrix* matrix,
                          const ColorTransform* colorTransform, const std::string& name, bool move);
    void placeObject(std::uint16_t depth, std::uint16_t character, const Matrix& matrix = {},
                     const std::string& instanceName = {});
    void moveObject(std::uint16_t depth, const Matrix& matrix, const ColorTransform* colorTransform = nullptr);
    void removeObject(std::uint16_t depth);
    void doAction(const ActionAssembler& actions);
    void showFrame();
    // Any tag: its code and body.
    void tag(std::uint16_t code, const Bytes& body);
    // A harmless tag that players keep but never show (DefineBinaryData), used to
    // make a file of a given size.
    void padding(std::size_t bodyBytes, std::uint32_t seed);

    int framesShown() const { return frames_; }
    std::uint16_t nextCharacterId() const { return nextId_; }
    // Takes the next character id for a tag written with tag().
    std::uint16_t claimCharacterId() { return nextId_++; }
    // The complete file; the movie cannot be written to after this.
    Bytes finish(Compression compression);

    // A tag with its header (short form below 63 bytes).
    static Bytes encodeTag(std::uint16_t code, const Bytes& body);

private:
    MovieOptions options_;
    ByteWriter tags_;
    int frames_ = 0;
    std::uint16_t nextId_ = 1;
    bool finished_ = false;
};

// Compression of an uncompressed (FWS) file into CWS or ZWS form. Throws
// std::runtime_error when the compressor fails.
Bytes compressMovie(const Bytes& fwsFile, Compression compression);

}  // namespace velnor::swf
