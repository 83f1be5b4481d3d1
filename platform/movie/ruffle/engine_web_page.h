#pragma once
// The engine's web page: a QWebEnginePage that goes nowhere but to its own address, and
// that watches the page's console for the engine's panic. After a panic the engine
// refuses every later load in that page, so the control must make the page anew.
#include <QUrl>
#include <QWebEnginePage>

namespace velnor::engine {

// True for a console line by which the engine announces that it panicked.
bool isEnginePanicMessage(const QString& consoleMessage);

class EngineWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // `ownUrl`: the engine page's address, the one address this page may load.
    EngineWebPage(QObject* parent, QUrl ownUrl) : QWebEnginePage(parent), ownUrl_(std::move(ownUrl)) {}

signals:
    // A signal, not a stored function: disconnecting an old page cuts it.
    void enginePanicked();

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    // Only the page's own address, in the main frame: a lesson that moves the page
    // (location.href = ..., a form, a link) goes nowhere.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    QUrl ownUrl_;
};

}  // namespace velnor::engine
