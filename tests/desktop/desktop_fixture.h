#pragma once
// What the desktop tests share: the backend and a runtime for small test descriptions,
// GBK names from UTF-8 literals, and helpers that look at what was drawn.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/desktop/desktop_backend.h"
#include "platform/runtime/runtime.h"

namespace velnor::testing {

// The GBK form of a UTF-8 literal (unit names and texts of the model are GBK).
Text gbk(const char* utf8);

// Waits (without a time limit of its own) until the widget's window is on the screen.
void waitUntilShown(QWidget* widget);
// Lets queued events and deferred deletions run.
void settle();
// Runs xdotool with these arguments on the tests' display, input through the X server as
// a user's; its standard output, trimmed.
QString runXdotool(const QStringList& args);

// Answers each message box with the next scripted button and records what it showed.
struct ShownBox {
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
    QMessageBox::StandardButton defaultButton;
};
class BoxAnswers {
public:
    explicit BoxAnswers(DesktopBackend& backend);
    void answerNext(QMessageBox::StandardButton button) { script_.push_back(button); }
    const std::vector<ShownBox>& shown() const { return shown_; }

private:
    std::vector<QMessageBox::StandardButton> script_;
    std::vector<ShownBox> shown_;
};

// A backend and a runtime with the handlers a test registers and the descriptions it adds.
class DesktopRig {
public:
    explicit DesktopRig(Music* music = nullptr);
    ~DesktopRig();
    DesktopBackend backend;
    HandlerRegistry handlers;
    Runtime rt;

    // Keeps a copy of the description (the runtime refers to it) and opens the window.
    void open(const WindowDesc& desc);
    std::list<WindowDesc> descriptions;
    QWidget* widget(const std::string& window, const char* unitUtf8);
};

// Rows of the image that hold any pixel darker than the threshold, as bands of rows.
int darkBands(const QImage& image, int threshold = 128);
// Mean absolute difference of two images of the same size over the three colours.
double meanDifference(const QImage& a, const QImage& b);
// Which frame of a test lesson (tools/swfgen's fixture) a picture shows: on the row of
// the lesson's progress track, the share of the track that is blue, times `frames`; -1
// when no track is in the picture.
double shownFixtureFrame(const QImage& picture, int frames);

}  // namespace velnor::testing
