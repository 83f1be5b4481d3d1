/*
 * Runs the built executable from a private copy of its folder and drives it the way a user would.
 * A test makes a BuiltProgram and calls start. It then finds the program's windows by polling
 * xdotool search on the process id, reads their titles, and clicks, moves the pointer and presses
 * keys through xdotool. It reads the whole screen for pictures. Standard error is gathered into
 * errors_ across calls, and the destructor kills a process that still runs.
 */
#include "tests/built_program/built_program.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtTest/QTest>

#include "tests/desktop/desktop_fixture.h"

namespace velnor::testing {

BuiltProgram::BuiltProgram() {
    // Copies the program folder into folder() before any start, so a test can add lesson folders
    // beside the executable without touching the build.
    std::filesystem::copy(VELNOR_BUILT_PROGRAM_DIR, folder(), std::filesystem::copy_options::recursive);
}

BuiltProgram::~BuiltProgram() {
    // A bounded wait after the kill keeps a process that does not end from hanging the test.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(30000);
    }
}

void BuiltProgram::start() {
    // With the copy as working directory, relative paths the program opens resolve inside the
    // copy.
    process_.setWorkingDirectory(QString::fromStdString(folder().string()));
    process_.start(QString::fromStdString((folder() / "velnor-app").string()), {});
    // The result is not checked; a failed start shows later as windows() finding none, since it
    // needs a Running process.
    process_.waitForStarted(30000);
}

bool BuiltProgram::waitForExit(int ms) {
    // waitForFinished returns false for a process that is not running, so the state is checked
    // first; this also makes waitForExit(0) an instant test.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
}

QString BuiltProgram::errors() {
    // readAllStandardError drains the channel, so each read is appended and every call returns all
    // output so far.
    errors_ += process_.readAllStandardError();
    return QString::fromUtf8(errors_);
}

QString BuiltProgram::xdotool(const QStringList& args) { return runXdotool(args); }

// xdotool walks the whole window tree; a window that the program ends during the walk
// (an engine page retired after a lesson change, a window closed by its handler) makes it
// stop at an X error with no output at all, which would read as "no windows". The walk
// is then taken again.
static QString searchWindowTree(const QStringList& args) {
    // At most 21 walks, attempt 0 to 20; the last one returns its output even if it still reported
    // an X error.
    for (int attempt = 0;; ++attempt) {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), QStringList{"search"} + args);
        tool.waitForFinished(30000);
        const QByteArray complaint = tool.readAllStandardError();
        if (!complaint.contains("X Error") || attempt == 20) return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
}

std::vector<ShownWindow> BuiltProgram::windows() {
    std::vector<ShownWindow> shown;
    // A process that is starting or has ended is not searched, so its windows list is empty.
    if (process_.state() != QProcess::Running) return shown;
    const QString ids =
        searchWindowTree({"--all", "--onlyvisible", "--pid", QString::number(process_.processId()), "--name", ""});
    // Each id costs a separate xdotool run for its title.
    for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) shown.push_back({id, titleOf(id)});
    return shown;
}

std::optional<ShownWindow> BuiltProgram::waitForWindow(const std::function<bool(const ShownWindow&)>& wanted, int ms) {
    std::optional<ShownWindow> found;
    const bool shown = QTest::qWaitFor(
        [&] {
            // found is never reset, so once any pass accepts a window it is returned even if that
            // window has gone since.
            for (const ShownWindow& w : windows())
                if (wanted(w)) found = w;
            return found.has_value();
        },
        ms);
    return shown ? found : std::nullopt;
}

QString BuiltProgram::titleOf(const QString& windowId) { return xdotool({"getwindowname", windowId}); }

void BuiltProgram::click(const QString& windowId, QPoint at) {
    xdotool({"mousemove", "--window", windowId, QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void BuiltProgram::movePointer(const QString& windowId, QPoint at) {
    xdotool({"mousemove", "--window", windowId, QString::number(at.x()), QString::number(at.y())});
}

// --sync waits until the focus has moved, so keys pressed next reach this window.
void BuiltProgram::giveFocus(const QString& windowId) { xdotool({"windowfocus", "--sync", windowId}); }

void BuiltProgram::pressKeys(const QString& windowId, const QStringList& keys) {
    giveFocus(windowId);
    xdotool(QStringList{"key"} + keys);
}

QImage BuiltProgram::screen() {
    // Window 0 is the root, so this is the whole primary screen; RGB32 gives comparisons one pixel
    // format.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace velnor::testing
