#pragma once
// Pictures, pointers and icons drawn from the art resources. SVG sources are drawn at the
// size they are shown at; other image files are decoded once. Results are cached, so the
// story map that the window and its full-window picture box share is drawn once.
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include "platform/runtime/ports.h"
#include "platform/runtime/unit_kinds.h"

class QSvgRenderer;

namespace velnor {

// How a picture fills the area it is drawn in.
enum class Placement {
    Stretched,  // to the whole area
    OwnSize,    // at its own size, from the top-left corner
    Fitted,     // as large as fits, keeping its proportions
};

// The size at which a picture of size `natural` is drawn in an area of size `area`.
QSize placedSize(Placement placement, QSize natural, QSize area);

struct DrawnPicture;

class ArtCache {
public:
    // `resources` is read by the drawing workers as well as here.
    explicit ArtCache(Resources& resources);
    ~ArtCache();

    struct PictureRequest {
        std::string name;
        QSize area;
        Placement placement = Placement::Stretched;
    };
    // Starts drawing the pictures, each as its placement puts it in its area, on a few worker
    // threads, so that the pictures of a window being made are drawn while the window is
    // built and its first paint finds them ready.
    void prepare(const std::vector<PictureRequest>& requests);
    // The picture a custom pointer is drawn from; an empty name for the system's pointers.
    static PictureRequest pointerPicture(Pointer pointer);
    // The picture's own size (an SVG's stated size); empty when the picture is missing.
    QSize naturalSize(const std::string& name);
    // The picture drawn to exactly `size`; a null pixmap when it is missing.
    QPixmap picture(const std::string& name, QSize size);
    // The pointer of a unit; the default one is the arrow (edit boxes keep their own).
    QCursor pointer(Pointer pointer);
    // An icon from the bytes of an image or SVG file; a null icon for anything else.
    static QIcon iconFromBytes(const ByteSet& bytes);
    // The same icon drawn on a worker thread; the icon itself is made when it is taken.
    class PendingIcon {
    public:
        PendingIcon() = default;
        explicit PendingIcon(const ByteSet& bytes);
        bool valid() const { return images_.valid(); }
        // Waits for the drawing; a null icon when there was nothing to draw.
        QIcon take();

    private:
        std::future<std::vector<QImage>> images_;
    };

private:
    struct Source;
    Source& source(const std::string& name);
    bool alreadyDrawn(const std::string& name, QSize area, Placement placement) const;
    void collect(const std::string& name);

    Resources& resources_;
    std::map<std::string, std::unique_ptr<Source>> sources_;
    std::map<std::tuple<std::string, int, int>, QPixmap> drawn_;  // by name and drawn size
    std::map<Pointer, QCursor> pointers_;
    std::map<std::string, QSize> naturalSizes_;
    std::map<std::string, std::shared_future<DrawnPicture>> pending_;  // by name
    std::vector<std::future<void>> workers_;                          // last: they end first
};

}  // namespace velnor
