// The pictures the build draws from the SVG sources into the program folder, which the
// program shows instead of drawing the SVGs at every start: each must hold what its SVG
// draws at its own size.
#include <algorithm>
#include <cstdlib>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace velnor::testing {
namespace {

// The largest difference of one channel between two pictures of the same size, compared
// premultiplied (a see-through pixel's colour cannot be seen and is not compared).
int largestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            largest = std::max({largest, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
    }
    return largest;
}

TEST(BuiltPictures, EachHoldsWhatItsSvgDrawsAtItsOwnSize) {
    const QDir art(QStringLiteral(VELNOR_BUILT_PROGRAM_DIR "/art"));
    const QStringList svgs = art.entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(svgs.isEmpty()) << art.path().toStdString();
    for (const QString& svgName : svgs) {
        const QString pngName = svgName.chopped(4) + QStringLiteral(".png");
        QSvgRenderer svg(art.filePath(svgName));
        ASSERT_TRUE(svg.isValid()) << svgName.toStdString();
        QImage drawn(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(svg.defaultSize())));
        painter.end();

        const QImage built(art.filePath(pngName), "PNG");
        ASSERT_FALSE(built.isNull()) << pngName.toStdString() << " is missing or unreadable";
        ASSERT_EQ(built.size(), drawn.size()) << pngName.toStdString();
        // See-through pixels may differ by the rounding of storing them unpremultiplied.
        EXPECT_LE(largestDifference(built, drawn), 1) << pngName.toStdString();
    }
}

}  // namespace
}  // namespace velnor::testing
