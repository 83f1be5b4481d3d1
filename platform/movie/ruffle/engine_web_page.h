#pragma once
// The engine's web page: a QWebEnginePage that watches the page's console for the
// engine's panic. After a panic the engine refuses every later load in that page, so
// the control must make the page anew.
#include <functional>

#include <QWebEnginePage>

namespace velnor::engine {

// True for a console line by which the engine announces that it panicked.
bool isEnginePanicMessage(const QString& consoleMessage);

class EngineWebPage : public QWebEnginePage {
public:
    EngineWebPage(QObject* parent, std::function<void()> onPanic)
        : QWebEnginePage(parent), onPanic_(std::move(onPanic)) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    std::function<void()> onPanic_;
};

}  // namespace velnor::engine
