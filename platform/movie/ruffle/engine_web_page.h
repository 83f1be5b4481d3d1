#pragma once
// The engine's web page: a QWebEnginePage that goes nowhere but to its own address,
// reaches the network only through its request filter, shows nothing of the host's
// interface (no dialog, no file chooser), and watches the page's console for the
// engine's panic. After a panic the engine refuses every later load in that page, so
// the control must make the page anew.
#include <QUrl>
#include <QWebEnginePage>

namespace velnor::engine {

class PageRequestFilter;

// True for a console line by which the engine announces that it panicked.
bool isEnginePanicMessage(const QString& consoleMessage);

class EngineWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // `ownUrl`: the engine page's address, the one address this page may load; the
    // page's requests may go to its origin only, and to its lesson's site.
    EngineWebPage(QObject* parent, QUrl ownUrl);

    // The page's lesson comes from `lessonAddress`: one from the web has its relative
    // loads go to its site, which the page may then reach too; one from disk, none.
    void setLessonSite(const QUrl& lessonAddress);

signals:
    // A signal, not a stored function: disconnecting an old page cuts it.
    void enginePanicked();

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    // Only the page's own address, in the main frame: a lesson that moves the page
    // (location.href = ..., a form, a link) goes nowhere.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

    // A lesson's script may ask for these at will; a modal window would hold the player
    // (and show the lesson's text as the program's). None shows: an alert does nothing,
    // a confirm answers no, a prompt answers nothing, a file input gets no file.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

private:
    QUrl ownUrl_;
    PageRequestFilter* filter_;  // owned by the page
};

}  // namespace velnor::engine
