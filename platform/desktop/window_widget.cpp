/*
 * Provides the top-level widget for a runtime window: the palette carries the back colour,
 * paintEvent stretches the picture over it, and setFrame swaps its window flags. Closes from the
 * title bar or Alt+F4 are refused and reported through closeRequested, and gaining activation is
 * reported through activated.
 */
#include "platform/desktop/window_widget.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShortcut>

#include "platform/desktop/art_cache.h"

namespace velnor {

WindowWidget::WindowWidget(ArtCache& art, std::string picture, QColor back, Callbacks callbacks)
    : QWidget(nullptr), art_(art), picture_(std::move(picture)), callbacks_(std::move(callbacks)) {
    // A close never deletes the widget; its owner frees it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    if (back.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, back);
        setPalette(p);
    }
    // A borderless window has no title bar to close it; without a window manager that
    // turns Alt+F4 into a close request, the window turns the key into one itself.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(altF4, &QShortcut::activated, this, [this] {
        if (callbacks_.closeRequested) callbacks_.closeRequested();
    });
}

void WindowWidget::onEnterKey(std::function<void()> pressed) {
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // Each of the two shortcuts holds its own copy of pressed.
        connect(shortcut, &QShortcut::activated, this, pressed);
    }
}

void WindowWidget::setFrame(int borderStyle, bool alwaysOnTop) {
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle == 0) flags |= Qt::FramelessWindowHint;
    if (alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
    // Flags that are already set are left alone, because setWindowFlags hides the window.
    if (windowFlags() == flags) return;
    bool shown = isVisible();
    setWindowFlags(flags);  // hides the window
    // A window that was showing is shown again, and a hidden one stays hidden.
    if (shown) show();
}

void WindowWidget::paintEvent(QPaintEvent*) {
    if (picture_.empty()) return;
    QPainter painter(this);
    // The picture is requested at the widget's full size, so it covers the whole window.
    painter.drawPixmap(0, 0, art_.picture(picture_, size()));
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open, so whether it goes is up to the runtime alone.
    event->ignore();
    if (callbacks_.closeRequested) callbacks_.closeRequested();
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only gaining activation is reported: losing it also raises ActivationChange, but
    // isActiveWindow is then false.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && callbacks_.activated) callbacks_.activated();
}

}  // namespace velnor
