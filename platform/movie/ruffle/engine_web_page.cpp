#include "platform/movie/ruffle/engine_web_page.h"

#include "platform/movie/ruffle/engine_request_filter.h"

namespace velnor::engine {

bool isEnginePanicMessage(const QString& message) {
    // A script that exhausts the native stack leaves the engine's core locked for good.
    // (The "Unable to lock" lines that follow also come, once in a while, from a sound
    // that plays while a frame runs: no sign on their own.) A panic of the engine's own
    // says "panicked at".
    static const QLatin1String signs[] = {
        QLatin1String("Maximum call stack size exceeded"),
        QLatin1String("panicked at"),
        QLatin1String("Ruffle is panicking"),
    };
    for (const QLatin1String& sign : signs)
        if (message.contains(sign)) return true;
    return false;
}

EngineWebPage::EngineWebPage(QObject* parent, QUrl ownUrl)
    : QWebEnginePage(parent), ownUrl_(std::move(ownUrl)), filter_(new PageRequestFilter(this, ownUrl_)) {
    setUrlRequestInterceptor(filter_);
}

void EngineWebPage::setLessonSite(const QUrl& lessonAddress) { filter_->setLessonSite(lessonAddress); }

void EngineWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                             const QString&) {
    if (isEnginePanicMessage(message)) emit enginePanicked();
}

bool EngineWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return isMainFrame && url.adjusted(QUrl::RemoveFragment) == ownUrl_;
}

}  // namespace velnor::engine
