/*
 * Keeps one process-wide list of reachable origins behind a mutex, so the request filters and the
 * gate read the same entries.
 */
#include "platform/movie/ruffle/page_origins.h"

#include <QList>
#include <QMutex>

namespace velnor::engine {
namespace {

struct Reachable {
    QMutex mutex;
    QList<WebOrigin> origins;  // one entry for each page that allows it
};

Reachable& reachable() {
    // A function-local static is built once, on first use, even when several threads call at once.
    static Reachable instance;
    return instance;
}

}  // namespace

WebOrigin originOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return {scheme, url.host().toLower(), url.port(defaultPort)};
}

namespace reachable_origins {

void add(const WebOrigin& origin) {
    QMutexLocker lock(&reachable().mutex);
    reachable().origins.append(origin);
}

void remove(const WebOrigin& origin) {
    QMutexLocker lock(&reachable().mutex);
    reachable().origins.removeOne(origin);
}

bool contains(const WebOrigin& origin) {
    QMutexLocker lock(&reachable().mutex);
    return reachable().origins.contains(origin);
}

}  // namespace reachable_origins
}  // namespace velnor::engine
