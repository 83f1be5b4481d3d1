#include "platform/desktop/desktop_backend.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>

#include "platform/desktop/art_cache.h"
#include "platform/desktop/fonts.h"
#include "platform/desktop/music/fluid_music.h"
#include "platform/desktop/painted_unit.h"
#include "platform/desktop/placeholder_movie.h"
#include "platform/desktop/qt_text.h"
#include "platform/desktop/window_widget.h"

namespace velnor {
namespace {

QColor toQColor(const Color& c) { return c.isDefault ? QColor() : QColor(c.red, c.green, c.blue); }

// Every picture the window and its units show, at the sizes they show them.
std::vector<ArtCache::PictureRequest> picturesOf(const Window& w) {
    std::vector<ArtCache::PictureRequest> pictures{{w.desc->picture, QSize(w.rect.width, w.rect.height)},
                                                   ArtCache::pointerPicture(w.desc->pointer)};
    for (const auto& u : w.units) {
        if (auto placement = picturePlacement(u->kind(), u->desc->displayMode))
            pictures.push_back({u->desc->picture, QSize(u->rect.width, u->rect.height), *placement});
        pictures.push_back(ArtCache::pointerPicture(u->desc->pointer));
    }
    return pictures;
}

constexpr int kOkCancel = 1;
constexpr int kQuestionIcon = 32;
constexpr int kSecondDefault = 256;

}  // namespace

// Left button presses and double-clicks on any drawn unit or window become the runtime's
// leftButtonDown and doubleClick, before the widget itself handles the press.
class DesktopBackend::MouseWatcher : public QObject {
public:
    explicit MouseWatcher(DesktopBackend& backend) : backend_(backend) {}

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                backend_.mousePressed(target, event->type() == QEvent::MouseButtonDblClick);
        }
        return false;
    }

private:
    DesktopBackend& backend_;
};

DesktopBackend::DesktopBackend(std::string artFolder, Music* music)
    : resources_(std::move(artFolder)),
      art_(std::make_unique<ArtCache>(resources_)),
      music_(music),
      mouseWatcher_(std::make_unique<MouseWatcher>(*this)) {
    if (!music_) {
        ownMusic_ = std::make_unique<FluidMusic>();
        music_ = ownMusic_.get();
    }
    // The accessibility bridge connects to the session bus when the first widget tells it of a
    // change. Started here, its wait does not fall in the middle of building the first window,
    // when the picture workers are busy.
    QAccessible::isActive();
    movieMaker_ = createPlaceholderMovie;
    // The windows end when the runtime says so, never because the last one was hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(defaultDialogFont());
}

DesktopBackend::~DesktopBackend() {
    for (auto& [name, shown] : windows_)
        if (shown.top) delete shown.top.data();
}

Platform DesktopBackend::platform() { return Platform{*this, loop_, *this, *this, *music_, *this, resources_}; }

QWidget* DesktopBackend::windowWidget(const std::string& window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.top.data();
}

QWidget* DesktopBackend::unitWidget(const UnitRef& ref) const {
    auto it = windows_.find(ref.window);
    if (it == windows_.end() || !runtime_) return nullptr;
    const Window* w = runtime_->window(ref.window);
    const Unit* u = w ? w->find(ref.unit) : nullptr;
    if (!u) return nullptr;
    return it->second.units[static_cast<size_t>(u->index)].data();
}

// --- Input -----------------------------------------------------------------------------

UnitInputs DesktopBackend::inputsFor(const UnitRef& ref) {
    UnitInputs in;
    in.clicked = [this, ref] {
        if (runtime_) runtime_->click(ref);
    };
    in.edited = [this, ref](const QString& text) {
        if (!runtime_) return;
        std::optional<Text> gbk = toGbk(text);
        // A character with no GBK form cannot be kept: the box shows the content it had.
        if (!gbk || !runtime_->userEditedContent(ref, *gbk)) {
            if (const Window* w = runtime_->window(ref.window))
                if (const Unit* u = w->find(ref.unit)) showUnitProperty(unitWidget(ref), *u, Role::Content);
        }
    };
    in.selected = [this, ref](int row) {
        if (runtime_) runtime_->userSelectedItem(ref, row);
    };
    in.itemDoubleClicked = [this, ref](int row) {
        if (runtime_) runtime_->doubleClickItem(ref, row);
    };
    return in;
}

void DesktopBackend::watchMouse(QWidget* widget, const UnitRef& ref) {
    for (QWidget* target : mouseTargets(widget)) {
        mouseSources_[target] = ref;
        target->installEventFilter(mouseWatcher_.get());
    }
}

void DesktopBackend::mousePressed(QObject* target, bool doubleClick) {
    auto it = mouseSources_.find(target);
    if (it == mouseSources_.end() || !runtime_) return;
    UnitRef ref = it->second;  // copied: the handler may end the window
    if (doubleClick) runtime_->doubleClick(ref);
    else runtime_->leftButtonDown(ref);
}

// --- View ------------------------------------------------------------------------------

void DesktopBackend::windowMade(const Window& w) {
    const std::string name = w.name();
    WindowWidget::Callbacks callbacks;
    callbacks.closeRequested = [this, name] {
        if (runtime_) runtime_->requestClose(name);
    };
    callbacks.activated = [this, name] {
        if (runtime_) runtime_->activate(name);
    };
    // The pictures, pointers and icon are drawn on worker threads while the widgets are made.
    art_->prepare(picturesOf(w));
    Shown& shown = windows_[name];
    if (!w.desc->icon.empty()) shown.icon = ArtCache::PendingIcon(resources_.load(w.desc->icon));

    auto* top = new WindowWidget(*art_, w.desc->picture, toQColor(w.desc->backColor), std::move(callbacks));
    top->setWindowTitle(toQString(w.caption));
    top->setFrame(w.borderStyle, w.alwaysOnTop);
    top->setEnabled(!w.disabled);
    watchMouse(top, {name, {}});
    if (!w.desc->enterPresses.empty()) {
        const UnitRef button{name, w.desc->enterPresses};
        top->onEnterKey([this, button] {
            if (runtime_) runtime_->click(button);
        });
    }

    shown.top = top;
    shown.units.assign(w.units.size(), nullptr);
    for (const auto& u : w.units) {
        UnitRef ref{name, u->name()};
        QWidget* widget = makeUnitWidget(*u, *art_, top, inputsFor(ref));
        // A movie unit gets a bare slot that takes its place in the stacking; the movie
        // control's own widget lives inside it, so units listed earlier lie above the movie.
        if (!widget && u->kind() == UnitKind::Movie) widget = new QWidget(top);
        if (!widget) continue;
        shown.units[static_cast<size_t>(u->index)] = widget;
        Pointer pointer = u->desc->pointer;
        if (pointer == Pointer::Default && u->kind() == UnitKind::Hyperlink) pointer = Pointer::Hand;
        // Edit boxes keep their text pointer; every other unit shows its own, never the window's.
        if (!(pointer == Pointer::Default && u->kind() == UnitKind::EditBox)) widget->setCursor(art_->pointer(pointer));
        watchMouse(widget, ref);
    }
    top->setCursor(art_->pointer(w.desc->pointer));
    // Units go into their containers, which clip them and carry them along.
    for (const auto& u : w.units) {
        QWidget* widget = shown.units[static_cast<size_t>(u->index)];
        if (!widget || u->container < 0) continue;
        if (QWidget* container = shown.units[static_cast<size_t>(u->container)]) widget->setParent(container);
    }
    for (const auto& u : w.units) {
        QWidget* widget = shown.units[static_cast<size_t>(u->index)];
        if (!widget) continue;
        widget->setGeometry(u->rect.left, u->rect.top, u->rect.width, u->rect.height);
        widget->setEnabled(!u->disabled);
        widget->setVisible(u->visible);
    }
    // Earlier in a container's stacking lies above: raise from the last to the first.
    for (const auto& [container, order] : w.stacking)
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (QWidget* widget = shown.units[static_cast<size_t>(*it)]) widget->raise();
    placeWindow(w);
}

void DesktopBackend::placeWindow(const Window& w) {
    auto it = windows_.find(w.name());
    if (it == windows_.end() || !it->second.top) return;
    WindowWidget* top = it->second.top;
    // A borderless window that stays on top and covers the whole screen (the lock, a player
    // in full screen) asks the window system for the full-screen state as well, so that a
    // desktop's own panels do not stay above it.
    const QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    const bool coversScreen = screen && w.borderStyle == 0 && w.alwaysOnTop &&
                              QRect(w.rect.left, w.rect.top, w.rect.width, w.rect.height) == screen->geometry();
    top->setWindowState(coversScreen ? (top->windowState() | Qt::WindowFullScreen)
                                     : (top->windowState() & ~Qt::WindowFullScreen));
    // The stored size is the drawing area; the stored place is where the window starts.
    top->resize(w.rect.width, w.rect.height);
    top->move(w.rect.left, w.rect.top);
}

void DesktopBackend::placeMovies(const Window& w) {
    for (const auto& u : w.units) {
        if (u->kind() != UnitKind::Movie || !u->movie) continue;
        // Inside its slot, which the unit's own rectangle places.
        u->movie->setGeometry({0, 0, u->rect.width, u->rect.height});
        u->movie->setVisible(w.isShown(*u));
    }
}

void DesktopBackend::windowShown(const Window& w) {
    auto it = windows_.find(w.name());
    if (it == windows_.end() || !it->second.top) return;
    placeMovies(w);
    WindowWidget* top = it->second.top;
    if (it->second.icon.valid()) top->setWindowIcon(it->second.icon.take());
    placeWindow(w);
    if (!w.visible) return;
    top->show();
    top->raise();
    top->activateWindow();
    lastShown_ = top;
    if (const Unit* focus = w.find(w.desc->focusOnOpen))
        if (QWidget* widget = it->second.units[static_cast<size_t>(focus->index)]) widget->setFocus();
}

void DesktopBackend::windowsRestacked(const std::vector<const Window*>& topFirst) {
    // Raised from the bottom up, so the runtime's order holds also where no window manager
    // keeps always-on-top windows above the others (a bare X server).
    for (auto w = topFirst.rbegin(); w != topFirst.rend(); ++w) {
        auto it = windows_.find((*w)->name());
        if (it != windows_.end() && it->second.top && it->second.top->isVisible()) it->second.top->raise();
    }
}

void DesktopBackend::windowDestroyed(const Window& w) {
    auto it = windows_.find(w.name());
    if (it == windows_.end()) return;
    Shown shown = std::move(it->second);
    windows_.erase(it);
    trayIcons_.erase(w.name());
    for (auto source = mouseSources_.begin(); source != mouseSources_.end();)
        source = source->second.window == w.name() ? mouseSources_.erase(source) : std::next(source);
    // Hidden now, freed once the running handler has returned to the event loop.
    if (shown.top) {
        shown.top->hide();
        shown.top->deleteLater();
    }
}

void DesktopBackend::propertyChanged(const Window& w, const Unit* u, Role role) {
    auto it = windows_.find(w.name());
    if (it == windows_.end() || !it->second.top) return;
    WindowWidget* top = it->second.top;
    if (!u) {
        switch (role) {
            case Role::Left: case Role::Top: case Role::Width: case Role::Height: case Role::StartPosition:
                placeWindow(w);
                break;
            case Role::Visible:
                // While the window is being made it shows only at the end of the making.
                if (w.state == WindowState::Open) {
                    top->setVisible(w.visible);
                    if (w.visible) lastShown_ = top;
                }
                break;
            case Role::Disabled: top->setEnabled(!w.disabled); break;
            case Role::Caption: top->setWindowTitle(toQString(w.caption)); break;
            case Role::BorderStyle: case Role::AlwaysOnTop:
                top->setFrame(w.borderStyle, w.alwaysOnTop);
                placeWindow(w);
                break;
            default: break;
        }
        return;
    }
    QWidget* widget = it->second.units[static_cast<size_t>(u->index)];
    switch (role) {
        case Role::Left: case Role::Top: case Role::Width: case Role::Height:
            if (widget) widget->setGeometry(u->rect.left, u->rect.top, u->rect.width, u->rect.height);
            placeMovies(w);
            break;
        case Role::Visible:
            if (widget) widget->setVisible(u->visible);
            placeMovies(w);
            break;
        case Role::Disabled:
            if (widget) widget->setEnabled(!u->disabled);
            break;
        default:
            if (widget) showUnitProperty(widget, *u, role);
            break;
    }
}

void DesktopBackend::unitRaised(const Window& w, const Unit& u) {
    auto it = windows_.find(w.name());
    if (it == windows_.end()) return;
    if (QWidget* widget = it->second.units[static_cast<size_t>(u.index)]) widget->raise();
}

void DesktopBackend::listItemsChanged(const Window& w, const Unit& u) {
    auto it = windows_.find(w.name());
    if (it == windows_.end()) return;
    if (QWidget* widget = it->second.units[static_cast<size_t>(u.index)]) showListItems(widget, u);
}

// The icon given by setTrayIcon goes to the system tray, so the window keeps its own icon
// (title bar, task bar); a desktop without a tray does not show it.
void DesktopBackend::iconChanged(const Window& w, const ByteSet& iconFile) {
    auto it = windows_.find(w.name());
    if (it == windows_.end() || !it->second.top || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    QIcon icon = ArtCache::iconFromBytes(iconFile);
    if (icon.isNull()) return;
    std::unique_ptr<QSystemTrayIcon>& tray = trayIcons_[w.name()];
    if (!tray) tray = std::make_unique<QSystemTrayIcon>();
    tray->setIcon(icon);
    tray->setToolTip(it->second.top->windowTitle());
    tray->show();
}

// --- Dialogs, desktop, movies ----------------------------------------------------------------

bool DesktopBackend::anyWindowOnTop() const {
    for (const auto& [name, shown] : windows_)
        if (shown.top && shown.top->isVisible() && (shown.top->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
    return false;
}

int DesktopBackend::messageBox(const Text& text, int flags) {
    QWidget* active = QApplication::activeWindow();
    // Owned by the window it answers, so the window system keeps it above that window;
    // above an always-on-top window (the lock) it must stay on top itself to be seen.
    QMessageBox box(active && active->isVisible() ? active : lastShown_.data());
    if (anyWindowOnTop()) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setText(toQString(text));
    box.setWindowTitle(active ? active->windowTitle() : QString());
    bool okCancel = (flags & 0x0F) == kOkCancel;
    if ((flags & 0xF0) == kQuestionIcon) box.setIcon(QMessageBox::Question);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = okCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    box.setDefaultButton(okCancel && (flags & kSecondDefault) ? cancel : ok);
    box.setEscapeButton(cancel ? cancel : ok);
    if (boxObserver_) boxObserver_(box);
    box.exec();
    return cancel && box.clickedButton() == cancel ? 1 : 0;
}

Size DesktopBackend::screenSize() {
    QWidget* window = QApplication::activeWindow();
    if (!window) window = lastShown_.data();
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    QSize size = screen->geometry().size();
    return {size.width(), size.height()};
}

void DesktopBackend::openUrl(const Text& address) {
    if (urlOpener_) {
        urlOpener_(address);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(toQString(address)));
}

std::unique_ptr<MovieControl> DesktopBackend::createMovie(const Window& w, const Unit& u) {
    auto it = windows_.find(w.name());
    if (it == windows_.end() || !it->second.top) return nullptr;
    QWidget* slot = it->second.units[static_cast<size_t>(u.index)];
    return movieMaker_(slot ? slot : it->second.top);
}

}  // namespace velnor
