#include "platform/desktop/art_cache.h"

#include <algorithm>
#include <atomic>
#include <chrono>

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

// Draws an SVG to exactly `size`, on whichever thread calls it.
QImage drawSvg(QSvgRenderer& svg, QSize size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size.width(), size.height()));
    return canvas;
}

// The built pictures are PNG files: naming the format spares probing (and loading) every
// image plugin for each of them.
QImage decodeBuilt(const QByteArray& data) { return QImage::fromData(data, "PNG"); }

// A drawing in the format its pixmap is kept in, converted on the worker rather than when
// the window paints it.
QImage inScreenFormat(const QImage& image) {
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// The icon's pictures from the bytes of an image or SVG file; none for anything else.
std::vector<QImage> drawIconImages(const QByteArray& data) {
    if (data.isEmpty()) return {};
    if (looksLikeSvg(data)) {
        QSvgRenderer svg(data);
        if (!svg.isValid()) return {};
        std::vector<QImage> images;
        for (int side : {16, 32, 48, 128}) images.push_back(drawSvg(svg, QSize(side, side)));
        return images;
    }
    QImage image = QImage::fromData(data);
    if (image.isNull()) return {};
    return {std::move(image)};
}

QIcon iconFromImages(std::vector<QImage> images) {
    QIcon icon;
    for (QImage& image : images) icon.addPixmap(QPixmap::fromImage(std::move(image)));
    return icon;
}

QByteArray toByteArray(const ByteSet& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

QSize placedSize(Placement placement, QSize natural, QSize area) {
    switch (placement) {
        case Placement::OwnSize: return natural;
        case Placement::Fitted: return natural.scaled(area, Qt::KeepAspectRatio);
        case Placement::Stretched: break;
    }
    return area;
}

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
            slot->image = decodeBuilt(toByteArray(png));
            if (!slot->image.isNull()) return *slot;
        }
    }
    const QByteArray data = toByteArray(resources_.load(name));
    if (looksLikeSvg(data)) {
        slot->svg = std::make_unique<QSvgRenderer>(data);
    } else if (!data.isEmpty()) {
        slot->image = QImage::fromData(data);
    }
    return *slot;
}

bool ArtCache::alreadyDrawn(const std::string& name, QSize area, Placement placement) const {
    if (sources_.count(name)) return true;  // decoded here already: drawn from that at once
    if (placement == Placement::Stretched) return drawn_.count({name, area.width(), area.height()}) > 0;
    auto natural = naturalSizes_.find(name);
    if (natural == naturalSizes_.end()) return false;
    const QSize size = placedSize(placement, natural->second, area);
    return drawn_.count({name, size.width(), size.height()}) > 0;
}

// A picture drawn on a worker: its own size and its drawings, one for each placement asked for.
struct DrawnPicture {
    QSize natural;
    std::vector<QImage> images;
};

namespace {

struct DrawingJob {
    std::string name;
    std::vector<std::pair<QSize, Placement>> placements;  // area and placement
};

// The pictures of a window being made; the workers take them in turn.
struct DrawingQueue {
    std::vector<DrawingJob> jobs;
    std::vector<std::promise<DrawnPicture>> results;
    std::atomic<size_t> next{0};
};

constexpr size_t kDrawingWorkers = 3;

// Reads and draws a picture: from its built PNG when there is one (decoding it is fast),
// else from its SVG. Nothing drawn when the picture is missing.
DrawnPicture drawPicture(Resources& resources, const DrawingJob& job) {
    DrawnPicture result;
    if (std::string built = builtPictureName(job.name); !built.empty()) {
        const ByteSet png = resources.load(built);
        QImage image = decodeBuilt(QByteArray::fromRawData(reinterpret_cast<const char*>(png.data()),
                                                          static_cast<qsizetype>(png.size())));
        if (!image.isNull()) {
            result.natural = image.size();
            for (const auto& [area, placement] : job.placements) {
                const QSize size = placedSize(placement, result.natural, area);
                result.images.push_back(inScreenFormat(
                    size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            }
            return result;
        }
    }
    const QByteArray data = toByteArray(resources.load(job.name));
    if (!looksLikeSvg(data)) return result;
    QSvgRenderer svg(data);  // one renderer per thread
    if (!svg.isValid()) return result;
    result.natural = svg.defaultSize();
    for (const auto& [area, placement] : job.placements) {
        const QSize size = placedSize(placement, result.natural, area);
        result.images.push_back(size.isEmpty() ? QImage() : drawSvg(svg, size));
    }
    return result;
}

}  // namespace

void ArtCache::prepare(const std::vector<PictureRequest>& requests) {
    auto queue = std::make_shared<DrawingQueue>();
    for (const PictureRequest& r : requests) {
        // A picture already drawn or being drawn is not drawn again here.
        if (r.name.empty() || r.area.isEmpty() || pending_.count(r.name) || alreadyDrawn(r.name, r.area, r.placement))
            continue;
        auto job = std::find_if(queue->jobs.begin(), queue->jobs.end(), [&r](const DrawingJob& j) { return j.name == r.name; });
        if (job == queue->jobs.end()) job = queue->jobs.insert(queue->jobs.end(), DrawingJob{r.name, {}});
        job->placements.emplace_back(r.area, r.placement);
    }
    if (queue->jobs.empty()) return;
    queue->results.resize(queue->jobs.size());
    for (size_t i = 0; i < queue->jobs.size(); ++i) pending_[queue->jobs[i].name] = queue->results[i].get_future().share();
    // Finished workers of earlier windows are let go.
    std::erase_if(workers_, [](const std::future<void>& worker) {
        return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    for (size_t i = 0; i < std::min(kDrawingWorkers, queue->jobs.size()); ++i) {
        workers_.push_back(std::async(std::launch::async, [queue, &resources = resources_] {
            for (size_t job = queue->next++; job < queue->jobs.size(); job = queue->next++) {
                try {
                    queue->results[job].set_value(drawPicture(resources, queue->jobs[job]));
                } catch (...) {
                    queue->results[job].set_exception(std::current_exception());
                }
            }
        }));
    }
}

// Takes in the finished drawings of a picture (waiting for them). A drawing that failed
// leaves the picture to be drawn here when it is asked for.
void ArtCache::collect(const std::string& name) {
    auto it = pending_.find(name);
    if (it == pending_.end()) return;
    std::shared_future<DrawnPicture> drawing = std::move(it->second);
    pending_.erase(it);
    try {
        const DrawnPicture& done = drawing.get();
        if (done.natural.isEmpty()) return;
        naturalSizes_[name] = done.natural;
        for (const QImage& image : done.images)
            if (!image.isNull()) drawn_[{name, image.width(), image.height()}] = QPixmap::fromImage(image);
    } catch (...) {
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
        result = QPixmap::fromImage(drawSvg(*s.svg, size));
    } else if (!s.image.isNull()) {
        result = QPixmap::fromImage(s.image.size() == size
                                        ? s.image
                                        : s.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    drawn_[key] = result;
    return result;
}

ArtCache::PictureRequest ArtCache::pointerPicture(Pointer p) {
    PointerArt art = pointerArt(p);
    if (!art.resource) return {};
    return {art.resource, QSize(art.size, art.size)};
}

QCursor ArtCache::pointer(Pointer p) {
    if (p == Pointer::Default) return QCursor(Qt::ArrowCursor);
    if (p == Pointer::Hand) return QCursor(Qt::PointingHandCursor);
    if (auto it = pointers_.find(p); it != pointers_.end()) return it->second;
    const PictureRequest art = pointerPicture(p);
    QPixmap image = picture(art.name, art.area);
    QCursor cursor = image.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(image, 0, 0);
    pointers_[p] = cursor;
    return cursor;
}

QIcon ArtCache::iconFromBytes(const ByteSet& bytes) { return iconFromImages(drawIconImages(toByteArray(bytes))); }

ArtCache::PendingIcon::PendingIcon(const ByteSet& bytes)
    : images_(std::async(std::launch::async, [data = toByteArray(bytes)] { return drawIconImages(data); })) {}

QIcon ArtCache::PendingIcon::take() { return images_.valid() ? iconFromImages(images_.get()) : QIcon(); }

}  // namespace velnor
