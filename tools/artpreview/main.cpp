// Renders the program's SVG pictures to PNG so the artwork can be checked by eye.
//
//   artpreview in.svg out.png [scale]
//       renders one picture at its own size (times scale).
//   artpreview --compose base.svg out.png overlay.svg:x:y [overlay.svg:x:y ...]
//       renders base.svg and draws each overlay at its own size with its top-left
//       corner at (x, y); used to check that the subject tags sit on the map's names.
//
// The renderer is the same Qt SVG module the program uses, so what shows here is what
// the program shows.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

#include "plain_png.h"

namespace {

bool renderInto(QPainter &painter, const QString &svgPath, const QRectF &target)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "artpreview: cannot read SVG %s\n", qPrintable(svgPath));
        return false;
    }
    renderer.render(&painter, target);
    return true;
}

QSize pictureSize(const QString &svgPath)
{
    QSvgRenderer renderer(svgPath);
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}

// A picture without a single see-through pixel is stored without an alpha channel, so the
// program can show it as it is decoded, with no conversion and no blending.
QImage withoutAlphaWhenOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return image;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

int renderOne(const QString &in, const QString &out, double scale)
{
    const QSize size = pictureSize(in);
    if (size.isEmpty()) {
        std::fprintf(stderr, "artpreview: cannot read SVG %s\n", qPrintable(in));
        return 1;
    }
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!renderInto(painter, in, QRectF(QPointF(0, 0), QSizeF(size) * scale)))
        return 1;
    painter.end();
    if (!writePlainPng(withoutAlphaWhenOpaque(image), out)) {
        std::fprintf(stderr, "artpreview: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

int compose(const QStringList &args)
{
    const QString base = args.at(0);
    const QString out = args.at(1);
    const QSize size = pictureSize(base);
    if (size.isEmpty()) {
        std::fprintf(stderr, "artpreview: cannot read SVG %s\n", qPrintable(base));
        return 1;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!renderInto(painter, base, QRectF(QPointF(0, 0), QSizeF(size))))
        return 1;
    for (int i = 2; i < args.size(); ++i) {
        const QStringList parts = args.at(i).split(':');
        bool okX = false, okY = false;
        const int x = parts.size() == 3 ? parts.at(1).toInt(&okX) : 0;
        const int y = parts.size() == 3 ? parts.at(2).toInt(&okY) : 0;
        if (!okX || !okY) {
            std::fprintf(stderr, "artpreview: overlay must be file.svg:x:y, got %s\n",
                         qPrintable(args.at(i)));
            return 1;
        }
        const QSize overlaySize = pictureSize(parts.at(0));
        if (overlaySize.isEmpty() || !renderInto(painter, parts.at(0), QRectF(QPointF(x, y), QSizeF(overlaySize))))
            return 1;
    }
    painter.end();
    if (!writePlainPng(image, out)) {
        std::fprintf(stderr, "artpreview: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--compose")) {
        args.removeFirst();
        if (args.size() < 2) {
            std::fprintf(stderr, "usage: artpreview --compose base.svg out.png overlay.svg:x:y ...\n");
            return 2;
        }
        return compose(args);
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: artpreview in.svg out.png [scale]\n"
                             "       artpreview --compose base.svg out.png overlay.svg:x:y ...\n");
        return 2;
    }
    bool okScale = true;
    const double scale = args.size() == 3 ? args.at(2).toDouble(&okScale) : 1.0;
    if (!okScale || scale <= 0) {
        std::fprintf(stderr, "artpreview: scale must be a positive number\n");
        return 2;
    }
    return renderOne(args.at(0), args.at(1), scale);
}
