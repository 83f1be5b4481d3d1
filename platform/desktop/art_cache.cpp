#include "platform/desktop/art_cache.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace velnor {
namespace {

bool looksLikeSvg(const QByteArray& data) {
    return data.left(512).contains("<svg") || data.trimmed().startsWith("<?xml");
}

struct PointerArt {
    const char* resource;
    int size;
};

// The custom pointers are drawn at their stored sizes, hotspot at the top-left pixel.
PointerArt pointerArt(Pointer p) {
    switch (p) {
        case Pointer::Logo: return {"pointer_logo.svg", 48};
        case Pointer::Girl: return {"pointer_girl.svg", 48};
        case Pointer::Teacher: return {"pointer_teacher.svg", 96};
        case Pointer::LargeLogo: return {"pointer_logo_large.svg", 96};
        default: return {nullptr, 0};
    }
}

// The build draws each SVG once into a PNG beside it; decoding that is many times faster
// than drawing the SVG again at every start.
std::string builtPictureName(const std::string& name) {
    const std::string svg = ".svg";
    if (name.size() <= svg.size() || name.compare(name.size() - svg.size(), svg.size(), svg) != 0) return {};
    return name.substr(0, name.size() - svg.size()) + ".png";
}

}  // namespace

struct ArtCache::Source {
    std::unique_ptr<QSvgRenderer> svg;
    QImage image;
    bool valid() const { return (svg && svg->isValid()) || !image.isNull(); }
};

ArtCache::ArtCache(Resources& resources) : resources_(resources) {}
ArtCache::~ArtCache() = default;

ArtCache::Source& ArtCache::source(const std::string& name) {
    auto& slot = sources_[name];
    if (slot) return *slot;
    slot = std::make_unique<Source>();
    if (std::string built = builtPictureName(name); !built.empty()) {
        ByteSet png = resources_.load(built);
        if (!png.empty()) {
            slot->image = QImage::fromData(png.data(), static_cast<int>(png.size()));
            if (!slot->image.isNull()) return *slot;
        }
    }
    ByteSet bytes = resources_.load(name);
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (looksLikeSvg(data)) {
        slot->svg = std::make_unique<QSvgRenderer>(data);
    } else if (!data.isEmpty()) {
        slot->image = QImage::fromData(data);
    }
    return *slot;
}

void ArtCache::prepare(const std::string& name, QSize size) {
    if (name.empty() || size.isEmpty()) return;
    auto key = std::make_tuple(name, size.width(), size.height());
    if (drawn_.count(key) || pending_.count(key) || sources_.count(name)) return;
    // The built picture when there is one (decoding it is fast), else the SVG to draw.
    ByteSet bytes;
    if (std::string built = builtPictureName(name); !built.empty()) bytes = resources_.load(built);
    const bool isBuilt = !bytes.empty();
    if (!isBuilt) bytes = resources_.load(name);
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (!isBuilt && !looksLikeSvg(data)) return;
    pending_[key] = std::async(std::launch::async, [data, size, isBuilt] {
        Prepared result;
        if (isBuilt) {
            QImage image = QImage::fromData(data);
            result.natural = image.size();
            if (!image.isNull() && image.size() != size)
                image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            result.image = std::move(image);
            return result;
        }
        QSvgRenderer svg(data);  // one renderer per thread
        result.natural = svg.isValid() ? svg.defaultSize() : QSize();
        if (!svg.isValid()) return result;
        result.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        result.image.fill(Qt::transparent);
        QPainter painter(&result.image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size.width(), size.height()));
        return result;
    });
}

// Takes in the finished drawings of a picture (waiting for them).
void ArtCache::collect(const std::string& name) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (std::get<0>(it->first) != name) {
            ++it;
            continue;
        }
        Prepared done = it->second.get();
        naturalSizes_[name] = done.natural;
        drawn_[it->first] = done.image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(done.image));
        it = pending_.erase(it);
    }
}

QSize ArtCache::naturalSize(const std::string& name) {
    if (name.empty()) return {};
    collect(name);
    if (auto it = naturalSizes_.find(name); it != naturalSizes_.end()) return it->second;
    Source& s = source(name);
    if (s.svg && s.svg->isValid()) return s.svg->defaultSize();
    return s.image.size();
}

QPixmap ArtCache::picture(const std::string& name, QSize size) {
    if (name.empty() || size.isEmpty()) return {};
    collect(name);
    auto key = std::make_tuple(name, size.width(), size.height());
    if (auto it = drawn_.find(key); it != drawn_.end()) return it->second;
    Source& s = source(name);
    QPixmap result;
    if (s.svg && s.svg->isValid()) {
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        s.svg->render(&painter, QRectF(0, 0, size.width(), size.height()));
        painter.end();
        result = QPixmap::fromImage(canvas);
    } else if (!s.image.isNull()) {
        result = QPixmap::fromImage(s.image.size() == size
                                        ? s.image
                                        : s.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    drawn_[key] = result;
    return result;
}

QCursor ArtCache::pointer(Pointer p) {
    if (p == Pointer::Default) return QCursor(Qt::ArrowCursor);
    if (p == Pointer::Hand) return QCursor(Qt::PointingHandCursor);
    if (auto it = pointers_.find(p); it != pointers_.end()) return it->second;
    PointerArt art = pointerArt(p);
    QPixmap image = picture(art.resource, QSize(art.size, art.size));
    QCursor cursor = image.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(image, 0, 0);
    pointers_[p] = cursor;
    return cursor;
}

QIcon ArtCache::iconFromBytes(const ByteSet& bytes) {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (data.isEmpty()) return {};
    if (looksLikeSvg(data)) {
        QSvgRenderer svg(data);
        if (!svg.isValid()) return {};
        QIcon icon;
        for (int side : {16, 32, 48, 128}) {
            QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::Antialiasing);
            svg.render(&painter);
            painter.end();
            icon.addPixmap(QPixmap::fromImage(canvas));
        }
        return icon;
    }
    QPixmap pixmap;
    if (!pixmap.loadFromData(data)) return {};
    return QIcon(pixmap);
}

}  // namespace velnor
