#pragma once
// The desktop backend: draws the runtime's windows with Qt Widgets, turns the user's input
// into the runtime's input operations, runs real timers, shows modal message boxes, opens
// links in the browser and plays the background music. Include only from Qt (UTF-8) code.
// A QApplication must exist before the backend is made and outlive it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QSystemTrayIcon>

#include "platform/desktop/art_cache.h"
#include "platform/desktop/qt_loop.h"
#include "platform/desktop/unit_widgets.h"
#include "platform/runtime/folder_resources.h"
#include "platform/runtime/ports.h"
#include "platform/runtime/runtime.h"

class QMessageBox;
class QObject;
class QWidget;

namespace velnor {

class WindowWidget;

class DesktopBackend : public View, public Dialogs, public Desktop, public MovieFactory {
public:
    // `music`: the background music player; nullptr plays through FluidSynth.
    explicit DesktopBackend(std::string artFolder, Music* music = nullptr);
    ~DesktopBackend() override;

    Platform platform();
    // The runtime that receives the input of the windows this backend shows.
    void attach(Runtime* runtime) { runtime_ = runtime; }

    // --- Seams -------------------------------------------------------------------------
    // Makes the control of a movie unit, its view a child of `parent` placed in window
    // coordinates. By default an empty area; the SWF engine control plugs in here.
    using MovieMaker = std::function<std::unique_ptr<MovieControl>(QWidget* parent)>;
    void setMovieMaker(MovieMaker maker) { movieMaker_ = std::move(maker); }
    // Replaces the browser (tests record the addresses instead).
    void setUrlOpener(std::function<void(const Text&)> opener) { urlOpener_ = std::move(opener); }
    // Called with each message box just before it is shown modally (tests answer it).
    void setMessageBoxObserver(std::function<void(QMessageBox&)> observer) { boxObserver_ = std::move(observer); }

    // --- What is on the screen (tests, benchmarks) ------------------------------------------
    QWidget* windowWidget(const std::string& window) const;
    QWidget* unitWidget(const UnitRef& unit) const;

    // View
    void windowMade(const Window&) override;
    void windowShown(const Window&) override;
    void windowDestroyed(const Window&) override;
    void propertyChanged(const Window&, const Unit* unit, Role) override;
    void unitRaised(const Window&, const Unit&) override;
    void windowsRestacked(const std::vector<const Window*>& topFirst) override;
    void listItemsChanged(const Window&, const Unit&) override;
    void iconChanged(const Window&, const ByteSet& iconFile) override;
    // Dialogs
    int messageBox(const Text& text, int flags) override;
    // Desktop
    Size screenSize() override;
    void openUrl(const Text& address) override;
    // MovieFactory
    std::unique_ptr<MovieControl> createMovie(const Window&, const Unit&) override;

private:
    struct Shown {
        QPointer<WindowWidget> top;
        std::vector<QPointer<QWidget>> units;  // description order; null for undrawn units
        ArtCache::PendingIcon icon;            // the window's own icon, set when it is shown
    };
    class MouseWatcher;

    void placeWindow(const Window& w);
    void placeMovies(const Window& w);
    UnitInputs inputsFor(const UnitRef& ref);
    void watchMouse(QWidget* widget, const UnitRef& ref);
    void mousePressed(QObject* target, bool doubleClick);
    bool anyWindowOnTop() const;

    QtLoop loop_;
    FolderResources resources_;
    std::unique_ptr<ArtCache> art_;
    std::unique_ptr<Music> ownMusic_;
    Music* music_;
    Runtime* runtime_ = nullptr;
    std::map<std::string, Shown> windows_;
    std::map<std::string, std::unique_ptr<QSystemTrayIcon>> trayIcons_;  // by window
    std::map<QObject*, UnitRef> mouseSources_;
    std::unique_ptr<MouseWatcher> mouseWatcher_;
    QPointer<QWidget> lastShown_;
    MovieMaker movieMaker_;
    std::function<void(const Text&)> urlOpener_;
    std::function<void(QMessageBox&)> boxObserver_;
};

}  // namespace velnor
