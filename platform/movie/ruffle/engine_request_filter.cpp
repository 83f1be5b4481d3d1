/*
 * Keeps each engine page's requests to its own loopback origin and, once set, the web site of its
 * lesson; data and blob addresses pass because they are made inside the page. The constructor adds
 * the own origin to reachable_origins, setLessonSite swaps the lesson site there, and the
 * destructor removes both.
 */
#include "platform/movie/ruffle/engine_request_filter.h"

namespace velnor::engine {

PageRequestFilter::PageRequestFilter(QObject* parent, const QUrl& ownAddress)
    : QWebEngineUrlRequestInterceptor(parent), own_(originOf(ownAddress)) {
    reachable_origins::add(own_);
}

PageRequestFilter::~PageRequestFilter() {
    reachable_origins::remove(own_);
    if (lessonSite_) reachable_origins::remove(*lessonSite_);
}

void PageRequestFilter::setLessonSite(const QUrl& lessonAddress) {
    // The earlier site leaves the list before the new one is judged, so a filter holds at most one
    // lesson site there.
    if (lessonSite_) reachable_origins::remove(*lessonSite_);
    const WebOrigin site = originOf(lessonAddress);
    const bool onTheWeb = site.scheme == QLatin1String("http") || site.scheme == QLatin1String("https");
    // A file address, or one with an empty host, sets no site: only the own origin stays
    // reachable.
    lessonSite_ = onTheWeb && !site.host.isEmpty() ? std::optional<WebOrigin>(site) : std::nullopt;
    if (lessonSite_) reachable_origins::add(*lessonSite_);
}

bool PageRequestFilter::allows(const QUrl& url) const {
    // Made inside the page from what it already holds: nothing leaves it.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob")) return true;
    const WebOrigin asked = originOf(url);
    return asked == own_ || (lessonSite_ && asked == *lessonSite_);
}

void PageRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!allows(info.requestUrl())) info.block(true);
}

}  // namespace velnor::engine
