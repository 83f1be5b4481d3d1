// The request filter of an engine page: the program's own loopback origin, exactly, and
// the site of the page's web lesson while it has one; nothing else.
#include <gtest/gtest.h>

#include <QUrl>

#include "platform/movie/ruffle/engine_request_filter.h"

namespace velnor::engine {
namespace {

// The engine page's address: its scheme, host and port form the one loopback origin a filter built
// on it allows, whatever the path, as the second case below shows.
const QUrl kOwnPage("http://127.0.0.1:40000/3f9a1c/engine.html");

TEST(PageRequestFilter, AllowsOnlyTheLoopbackServersOwnOriginAndTheLessonsSite) {
    struct Case {
        const char* lessonAddress;  // "" for a lesson on disk
        const char* request;
        bool allowed;
    };
    const Case cases[] = {
        {"", "http://127.0.0.1:40000/3f9a1c/ruffle/core.wasm", true},
        {"", "http://127.0.0.1:40000/anything/else", true},  // the server itself answers only what it registered
        {"", "http://127.0.0.1:40001/3f9a1c/engine.html", false},
        {"", "http://localhost:40000/3f9a1c/engine.html", false},
        {"", "http://127.0.0.2:40000/", false},
        {"", "https://127.0.0.1:40000/", false},
        {"", "ws://127.0.0.1:40000/", false},
        {"", "ws://127.0.0.1:40001/", false},
        {"", "http://example.com/", false},
        {"", "ftp://127.0.0.1:40000/", false},
        {"", "file:///etc/passwd", false},
        {"", "data:text/plain,made-in-the-page", true},
        {"", "blob:http://127.0.0.1:40000/0b6e2a9c", true},
        {"http://lessons.example.com/sz/a1.swf", "http://lessons.example.com/sz/a1.txt", true},
        {"http://lessons.example.com/sz/a1.swf", "http://LESSONS.example.com:80/other/x.xml", true},
        {"http://lessons.example.com/sz/a1.swf", "https://lessons.example.com/sz/a1.txt", false},
        {"http://lessons.example.com/sz/a1.swf", "http://lessons.example.com:8080/sz/a1.txt", false},
        {"http://lessons.example.com/sz/a1.swf", "ws://lessons.example.com/", false},
        {"http://lessons.example.com/sz/a1.swf", "http://example.com/", false},
        {"http://lessons.example.com/sz/a1.swf", "http://127.0.0.1:40001/", false},
        {"https://127.0.0.1:9443/a.swf", "https://127.0.0.1:9443/b.swf", true},
        {"https://127.0.0.1:9443/a.swf", "http://127.0.0.1:9443/b.swf", false},
        {"ftp://lessons.example.com/a.swf", "ftp://lessons.example.com/b.swf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lessonAddress) + " asks " + c.request);
        // A fresh filter for each case, so that no lesson site from an earlier case lingers.
        PageRequestFilter filter(nullptr, kOwnPage);
        // The empty address leaves only the own origin allowed, as a lesson on disk does.
        filter.setLessonSite(QUrl(QString::fromLatin1(c.lessonAddress)));
        EXPECT_EQ(filter.allows(QUrl(QString::fromLatin1(c.request))), c.allowed);
    }
}

TEST(PageRequestFilter, ALessonsSiteGoesWhenAnotherLessonComes) {
    PageRequestFilter filter(nullptr, kOwnPage);
    filter.setLessonSite(QUrl("http://first.example.com/a.swf"));
    // Setting a second site replaces the first rather than adding to it.
    filter.setLessonSite(QUrl("http://second.example.com/b.swf"));
    EXPECT_FALSE(filter.allows(QUrl("http://first.example.com/a.txt")));
    EXPECT_TRUE(filter.allows(QUrl("http://second.example.com/b.txt")));
    // A lesson on disk clears the site, while the page's own origin stays allowed.
    filter.setLessonSite(QUrl::fromLocalFile("/lessons/c.swf"));
    EXPECT_FALSE(filter.allows(QUrl("http://second.example.com/b.txt")));
    EXPECT_TRUE(filter.allows(kOwnPage));
}

// The page gate lets through what the live filters allow: the list of reachable origins
// follows every filter's own origin and lesson site, and keeps an origin two filters
// allow until both have let it go.
TEST(PageRequestFilter, TheReachableOriginsAreWhatTheLiveFiltersAllow) {
    const WebOrigin own = originOf(kOwnPage);
    const WebOrigin first{"http", "first.example.com", 80}, second{"https", "second.example.com", 443};
    // The list is shared by every filter, so it must hold nothing before this test builds one; a
    // filter left alive elsewhere would fail here.
    ASSERT_FALSE(reachable_origins::contains(own));
    {
        PageRequestFilter filter(nullptr, kOwnPage);
        // Building a filter enters its own origin at once.
        EXPECT_TRUE(reachable_origins::contains(own));
        filter.setLessonSite(QUrl("http://first.example.com/a.swf"));
        EXPECT_TRUE(reachable_origins::contains(first));
        filter.setLessonSite(QUrl("https://second.example.com/b.swf"));
        // Replacing the lesson site takes the old site's origin off the list.
        EXPECT_FALSE(reachable_origins::contains(first));
        EXPECT_TRUE(reachable_origins::contains(second));
        {
            // A second filter on the same page holds the same own origin, so that origin now has
            // two holders.
            PageRequestFilter spare(nullptr, kOwnPage);
            filter.setLessonSite(QUrl::fromLocalFile("/lessons/c.swf"));
            // Clearing the site removes its origin even while another filter lives.
            EXPECT_FALSE(reachable_origins::contains(second));
        }
        // spare is gone, yet filter still holds own, so the origin stays on the list.
        EXPECT_TRUE(reachable_origins::contains(own)) << "the other filter still allows it";
        filter.setLessonSite(QUrl("http://first.example.com/a.swf"));
    }
    // Destroying the last filter lets go of its own origin and of its current lesson site
    // together.
    EXPECT_FALSE(reachable_origins::contains(own));
    EXPECT_FALSE(reachable_origins::contains(first));
}

}  // namespace
}  // namespace velnor::engine
