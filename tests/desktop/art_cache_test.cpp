// The art cache draws a window's pictures on worker threads before they are painted: what
// the paint then gets must be exactly what drawing them on the spot gives, for every way a
// unit places its picture, and a picture that cannot be drawn must neither hang nor stay
// missing when its source is still good.
#include <atomic>
#include <map>

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include "platform/desktop/art_cache.h"

namespace velnor::testing {
namespace {

class MemoryResources : public Resources {
public:
    ByteSet load(const std::string& name) override {
        auto it = files.find(name);
        return it == files.end() || closed ? ByteSet{} : it->second;
    }
    std::map<std::string, ByteSet> files;  // only read while workers may run
    std::atomic<bool> closed = false;      // nothing more can be read
};

ByteSet bytesOf(const QByteArray& data) { return ByteSet(data.begin(), data.end()); }

// A 60 x 40 picture with a gradient and, when `alpha`, a see-through half.
ByteSet pngBytes(bool alpha) {
    QImage image(60, 40, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 4, y * 6, 128, alpha && x >= 30 ? 60 : 255));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytesOf(data);
}

ByteSet svgBytes() {
    return bytesOf(QByteArrayLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='20'>"
        "<rect x='0' y='0' width='50' height='20' fill='#3080c0'/><circle cx='25' cy='10' r='8' fill='#f0c020'/></svg>"));
}

QImage pixels(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

struct PlacementCase {
    const char* what;
    Placement placement;
    QSize area;
};

const PlacementCase kPlacements[] = {
    {"stretched", Placement::Stretched, QSize(90, 30)},
    {"own size", Placement::OwnSize, QSize(200, 200)},
    {"fitted, narrower area", Placement::Fitted, QSize(30, 50)},
    {"fitted, wider area", Placement::Fitted, QSize(120, 40)},
};

TEST(ArtCache, PicturesDrawnAheadOnWorkersEqualPicturesDrawnWhenPainted) {
    MemoryResources resources;
    resources.files["opaque.png"] = pngBytes(false);
    resources.files["seethrough.png"] = pngBytes(true);
    resources.files["drawing.svg"] = svgBytes();  // no built PNG beside it: drawn from the SVG
    for (const char* name : {"opaque.svg", "seethrough.svg", "drawing.svg"}) {
        std::vector<ArtCache::PictureRequest> requests;
        for (const PlacementCase& c : kPlacements) requests.push_back({name, c.area, c.placement});
        MemoryResources aheadResources;
        aheadResources.files = resources.files;
        ArtCache ahead(aheadResources);
        ahead.prepare(requests);
        ArtCache onTheSpot(resources);
        const QSize natural = onTheSpot.naturalSize(name);
        ASSERT_FALSE(natural.isEmpty()) << name;
        EXPECT_EQ(ahead.naturalSize(name), natural) << name;
        // From here on only what the workers drew can be shown: nothing is read any more.
        aheadResources.closed = true;
        for (const PlacementCase& c : kPlacements) {
            const QSize size = placedSize(c.placement, natural, c.area);
            const QImage expected = pixels(onTheSpot.picture(name, size));
            const QImage drawn = pixels(ahead.picture(name, size));
            ASSERT_EQ(drawn.size(), size) << name << ", " << c.what;
            EXPECT_EQ(drawn, expected) << name << ", " << c.what;
        }
    }
}

TEST(ArtCache, PicturesThatCannotBeDrawnAheadAreMissingOrDrawnFromTheirSource) {
    MemoryResources resources;
    resources.files["broken.png"] = bytesOf("\x89PNG\r\n\x1a\n not a picture");
    resources.files["broken.svg"] = svgBytes();     // the built picture is damaged, its source is not
    resources.files["text.svg"] = bytesOf("hello");  // neither a picture nor an SVG
    ArtCache art(resources);
    art.prepare({{"broken.svg", QSize(50, 20)}, {"missing.svg", QSize(50, 20)}, {"text.svg", QSize(50, 20)}});
    EXPECT_EQ(art.naturalSize("broken.svg"), QSize(50, 20));
    EXPECT_FALSE(art.picture("broken.svg", QSize(50, 20)).isNull());
    for (const char* name : {"missing.svg", "text.svg"}) {
        EXPECT_TRUE(art.naturalSize(name).isEmpty()) << name;
        EXPECT_TRUE(art.picture(name, QSize(50, 20)).isNull()) << name;
    }
}

}  // namespace
}  // namespace velnor::testing
