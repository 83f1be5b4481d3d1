#include "platform/movie/ruffle/engine_request_filter.h"

namespace velnor::engine {

PageRequestFilter::PageRequestFilter(QObject* parent, const QUrl& ownAddress)
    : QWebEngineUrlRequestInterceptor(parent), own_(originOf(ownAddress)) {}

PageRequestFilter::Origin PageRequestFilter::originOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return {scheme, url.host().toLower(), url.port(defaultPort)};
}

void PageRequestFilter::setLessonSite(const QUrl& lessonAddress) {
    const Origin site = originOf(lessonAddress);
    const bool onTheWeb = site.scheme == QLatin1String("http") || site.scheme == QLatin1String("https");
    lessonSite_ = onTheWeb && !site.host.isEmpty() ? std::optional<Origin>(site) : std::nullopt;
}

bool PageRequestFilter::allows(const QUrl& url) const {
    // Made inside the page from what it already holds: nothing leaves it.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob")) return true;
    const Origin asked = originOf(url);
    return asked == own_ || (lessonSite_ && asked == *lessonSite_);
}

void PageRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!allows(info.requestUrl())) info.block(true);
}

}  // namespace velnor::engine
