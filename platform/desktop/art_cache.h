#pragma once
// Pictures, pointers and icons drawn from the art resources. SVG sources are drawn at the
// size they are shown at; other image files are decoded once. Results are cached, so the
// story map that the window and its full-window picture box share is drawn once.
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include "platform/runtime/ports.h"
#include "platform/runtime/unit_kinds.h"

class QSvgRenderer;

namespace velnor {

class ArtCache {
public:
    explicit ArtCache(Resources& resources);
    ~ArtCache();

    // Starts drawing the picture at `size` on a worker thread, so that the pictures of a
    // window being made are drawn side by side while the window is built.
    void prepare(const std::string& name, QSize size);
    // The picture's own size (an SVG's stated size); empty when the picture is missing.
    QSize naturalSize(const std::string& name);
    // The picture drawn to exactly `size`; a null pixmap when it is missing.
    QPixmap picture(const std::string& name, QSize size);
    // The pointer of a unit; the default one is the arrow (edit boxes keep their own).
    QCursor pointer(Pointer pointer);
    // An icon from the bytes of an image or SVG file; a null icon for anything else.
    static QIcon iconFromBytes(const ByteSet& bytes);

private:
    struct Source;
    Source& source(const std::string& name);
    struct Prepared {
        QImage image;
        QSize natural;
    };
    void collect(const std::string& name);

    Resources& resources_;
    std::map<std::string, std::unique_ptr<Source>> sources_;
    std::map<std::tuple<std::string, int, int>, QPixmap> drawn_;
    std::map<Pointer, QCursor> pointers_;
    std::map<std::tuple<std::string, int, int>, std::future<Prepared>> pending_;
    std::map<std::string, QSize> naturalSizes_;
};

}  // namespace velnor
