#pragma once
// The top-level widget of one window: its back colour and picture, its frame (none or a
// title bar) and its always-on-top setting. A close asked for by the user or the system
// (title-bar button, Alt+F4) goes to the runtime; the widget itself never closes: the
// backend hides and frees it when the runtime destroys the window.
#include <functional>
#include <string>

#include <QColor>
#include <QWidget>

namespace velnor {

class ArtCache;

class WindowWidget : public QWidget {
public:
    struct Callbacks {
        std::function<void()> closeRequested;
        std::function<void()> activated;
    };
    WindowWidget(ArtCache& art, std::string picture, QColor back, Callbacks callbacks);

    void setFrame(int borderStyle, bool alwaysOnTop);
    // Return and Enter call `pressed` wherever the focus lies in the window.
    void onEnterKey(std::function<void()> pressed);

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ArtCache& art_;
    std::string picture_;
    Callbacks callbacks_;
};

}  // namespace velnor
