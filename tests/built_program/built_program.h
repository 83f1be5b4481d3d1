#pragma once
// The built program as a user has it: a copy of the program folder that the build lays out
// (build/program), its executable started as a process of its own on the test's X server,
// driven through the X server (xdotool) and watched on the screen.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>

#include "tests/support/test_program.h"

namespace velnor::testing {

struct ShownWindow {
    QString id;  // the X window id, as xdotool names it
    QString title;
};

class BuiltProgram {
public:
    // Copies the built program folder into a fresh temporary folder.
    BuiltProgram();
    // Ends the process if it still runs, then removes the folder.
    ~BuiltProgram();

    const std::filesystem::path& folder() const { return folder_.path(); }

    void start();
    // Waits for the process to end; true when it has ended within `ms`.
    bool waitForExit(int ms);
    int exitCode() const { return process_.exitCode(); }
    bool running() const { return process_.state() == QProcess::Running; }
    bool endedNormally() const { return process_.exitStatus() == QProcess::NormalExit; }
    // What the program wrote to standard error so far.
    QString errors();

    // The program's windows on the screen, and a wait for one that `wanted` accepts.
    std::vector<ShownWindow> windows();
    std::optional<ShownWindow> waitForWindow(const std::function<bool(const ShownWindow&)>& wanted, int ms);
    QString titleOf(const QString& windowId);

    // The pointer moved to a point of a window; a left click there, as the mouse gives it.
    void movePointer(const QString& windowId, QPoint at);
    void click(const QString& windowId, QPoint at);
    // The keyboard focus given to a window, as a window manager gives it.
    void giveFocus(const QString& windowId);
    // Gives a window the keyboard, then presses the keys (xdotool key names) in turn.
    void pressKeys(const QString& windowId, const QStringList& keys);

    // The whole screen as it is now.
    static QImage screen();

private:
    QString xdotool(const QStringList& args);

    TempFolder folder_;
    QProcess process_;
    QByteArray errors_;
};

}  // namespace velnor::testing
