/*
 * Builds a looping SWF of a family on a hill. The hill, sun, rays, clouds and each person's parts
 * are defined once as shapes and placed at rising depths. Every frame then moves the rays, both
 * clouds and each person's raised arm. Each motion is a function of the frame number, with a
 * period that divides kIdleFrames, so the last frame flows into the first. Parts are drawn around
 * a local origin, and each person's position and scale come from the placement matrix.
 */
#include "tools/swfgen/idle_movie.h"

#include <cmath>
#include <numbers>

namespace velnor::swf {
namespace {

constexpr Rgba kSky{191, 230, 255};
constexpr Rgba kHill{120, 200, 90};
constexpr Rgba kSun{255, 215, 60};
constexpr Rgba kRays{255, 190, 50};
constexpr Rgba kCloud{255, 255, 255};
constexpr Rgba kSkin{250, 214, 180};
constexpr Rgba kDark{60, 50, 50};
constexpr Rgba kCheek{245, 150, 150};

// A motion that repeats `cycles` times over the movie's frames.
double wave(int frame, double cycles) {
    // frame - 1 starts every cycle at zero. With 96 frames and one cycle, frame 25 gives sin(π/2)
    // = 1, and a frame 97 would repeat frame 1.
    return std::sin(2 * std::numbers::pi * cycles * (frame - 1) / kIdleFrames);
}

struct Person {
    double x, groundY;  // feet centre
    double scale;       // 1 = an adult
    Rgba clothes, hair;
    bool dress;
    bool pigtails;
    double wavePhase;  // in cycles, so the three do not wave in step
};

// Parts of a person drawn around the feet centre (0, 0), one unit = one pixel at scale 1.
ShapeBuilder legs() {
    ShapeBuilder s;
    // Each leg runs from y -50 down to the feet line at 0, with its inner edge 3 pixels from the
    // centre.
    s.fill(kDark).roundedRectangle(-14, -50, 11, 50, 4).roundedRectangle(3, -50, 11, 50, 4);
    return s;
}

ShapeBuilder torso(const Person& p) {
    ShapeBuilder s;
    s.fill(p.clothes);
    if (p.dress) {
        // A dress is a trapezoid that widens from 24 pixels at the shoulders to 64 at the hem.
        s.polygon({{-12, -112}, {12, -112}, {32, -42}, {-32, -42}});
    } else {
        s.roundedRectangle(-22, -115, 44, 70, 10);
    }
    return s;
}

ShapeBuilder head() {
    ShapeBuilder s;
    s.fill(kSkin).circle(0, -140, 24);
    return s;
}

ShapeBuilder hair(const Person& p) {
    ShapeBuilder s;
    s.fill(p.hair);
    // A cap of hair over the top of the head.
    s.moveTo(-26, -138).curveTo(-28, -172, 0, -170).curveTo(28, -172, 26, -138).curveTo(14, -156, -26, -138);
    if (p.pigtails) {
        s.circle(-30, -148, 9).circle(30, -148, 9);
    }
    return s;
}

ShapeBuilder face() {
    ShapeBuilder s;
    s.fill(kDark).circle(-8, -142, 3).circle(8, -142, 3);
    s.fill(kCheek).circle(-14, -132, 4).circle(14, -132, 4);
    s.line(2.5, kDark).moveTo(-8, -130).curveTo(0, -122, 8, -130);
    return s;
}

// An arm hanging from the shoulder at (0, 0) and pointing down; rotated to wave.
ShapeBuilder arm(Rgba sleeve) {
    ShapeBuilder s;
    s.fill(sleeve).roundedRectangle(-6, -4, 12, 38, 6);
    s.fill(kSkin).circle(0, 40, 7);
    return s;
}

ShapeBuilder sunRays() {
    ShapeBuilder s;
    s.fill(kRays);
    for (int i = 0; i < 8; ++i) {
        // Rays sit 45 degrees apart. Each is a triangle whose base spans ±0.16 radians at radius
        // 48 and whose tip reaches radius 72, just outside the sun face of radius 44.
        const double a = i * std::numbers::pi / 4, da = 0.16;
        s.polygon({{48 * std::cos(a - da), 48 * std::sin(a - da)},
                   {72 * std::cos(a), 72 * std::sin(a)},
                   {48 * std::cos(a + da), 48 * std::sin(a + da)}});
    }
    return s;
}

ShapeBuilder sunFace() {
    ShapeBuilder s;
    s.fill(kSun).circle(0, 0, 44);
    s.fill(kDark).circle(-14, -8, 4).circle(14, -8, 4);
    s.line(3, kDark).moveTo(-16, 10).curveTo(0, 24, 16, 10);
    return s;
}

ShapeBuilder cloud() {
    // Puffs side by side, each its own contour; they overlap only inside the base.
    ShapeBuilder s;
    s.fill(kCloud).roundedRectangle(-60, -10, 120, 34, 17);
    s.fill(kCloud).circle(-28, -8, 24);
    s.fill(kCloud).circle(14, -16, 30);
    return s;
}

}  // namespace

Bytes makeIdleMovie(Compression compression) {
    MovieWriter movie({.width = 550, .height = 400, .frameRateFixed = 24 * 256, .version = 8});
    movie.fileAttributes(0);
    movie.setBackgroundColor(kSky);

    ShapeBuilder hillShape;
    hillShape.fill(kHill).ellipse(275, 470, 420, 170);
    const auto hill = movie.defineShape(hillShape);
    const auto rays = movie.defineShape(sunRays());
    const auto sun = movie.defineShape(sunFace());
    const auto cloudShape = movie.defineShape(cloud());

    const Person people[] = {
        {190, 352, 1.0, {70, 110, 200}, {90, 60, 40}, false, false, 0.0},     // father
        {275, 352, 0.9, {235, 110, 150}, {150, 80, 40}, true, false, 0.33},   // mother
        {350, 352, 0.62, {255, 200, 40}, {60, 40, 30}, true, true, 0.66},     // girl
    };

    // Depth sets the drawing order: hill 1, rays 2, sun 3, clouds 4 and 5, then seven depths per
    // person. The father takes 6 to 12, the mother 13 to 19 and the girl 20 to 26.
    std::uint16_t depth = 1;
    movie.placeObject(depth++, hill);
    const std::uint16_t raysDepth = depth++;
    movie.placeObject(raysDepth, rays, Matrix::translate(470, 80));
    movie.placeObject(depth++, sun, Matrix::translate(470, 80));
    const std::uint16_t cloudDepth1 = depth++, cloudDepth2 = depth++;
    movie.placeObject(cloudDepth1, cloudShape, Matrix::translate(120, 70));
    movie.placeObject(cloudDepth2, cloudShape, Matrix::scale(0.7, 0.7, 330, 120));

    struct Waver {
        std::uint16_t depth;
        const Person* person;
    };
    std::vector<Waver> wavers;
    for (const auto& p : people) {
        const Matrix at = Matrix::scale(p.scale, p.scale, p.x, p.groundY);
        const auto armId = movie.defineShape(arm(p.clothes));
        // The resting arm, behind the body.
        Matrix resting = Matrix::rotate(12, p.x - 20 * p.scale, p.groundY - 106 * p.scale);
        // Multiplying all four linear terms by the person's scale shrinks the arm about its own
        // origin and leaves the translation unchanged.
        resting.scaleX *= p.scale;
        resting.scaleY *= p.scale;
        resting.rotateSkew0 *= p.scale;
        resting.rotateSkew1 *= p.scale;
        movie.placeObject(depth++, armId, resting);
        movie.placeObject(depth++, movie.defineShape(legs()), at);
        movie.placeObject(depth++, movie.defineShape(torso(p)), at);
        movie.placeObject(depth++, movie.defineShape(head()), at);
        movie.placeObject(depth++, movie.defineShape(hair(p)), at);
        movie.placeObject(depth++, movie.defineShape(face()), at);
        // The raised arm goes last so that it lies in front of the body. It is placed without a
        // matrix because moveObject sets its matrix in every frame, the first included.
        wavers.push_back({depth, &p});
        movie.placeObject(depth++, armId);
    }

    for (int frame = 1; frame <= kIdleFrames; ++frame) {
        // Rays have eightfold symmetry: an eighth of a turn per loop is seamless.
        movie.moveObject(raysDepth, Matrix::rotate(45.0 * (frame - 1) / kIdleFrames, 470, 80));
        // The vertical bob repeats twice per loop and the sideways drift once.
        movie.moveObject(cloudDepth1, Matrix::translate(120 + 25 * wave(frame, 1), 70 + 4 * wave(frame, 2)));
        movie.moveObject(cloudDepth2, Matrix::scale(0.7, 0.7, 330 - 20 * wave(frame, 1), 120));
        for (const auto& w : wavers) {
            const Person& p = *w.person;
            // The raised arm swings between 150 and 200 degrees, twice per loop.
            const double angle = 175 + 25 * std::sin(2 * std::numbers::pi * (2.0 * (frame - 1) / kIdleFrames + p.wavePhase));
            // The pivot is the shoulder at x + 20·scale, a mirror of the resting arm's x −
            // 20·scale, and sits 106·scale above the feet.
            Matrix m = Matrix::rotate(-angle, p.x + 20 * p.scale, p.groundY - 106 * p.scale);
            m.scaleX *= p.scale;
            m.scaleY *= p.scale;
            m.rotateSkew0 *= p.scale;
            m.rotateSkew1 *= p.scale;
            movie.moveObject(w.depth, m);
        }
        movie.showFrame();
    }
    return movie.finish(compression);
}

}  // namespace velnor::swf
