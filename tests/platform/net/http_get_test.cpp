#include "platform/net/http_get.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "tests/platform/net/tiny_http_server.h"
#include "tests/support/silent_name_server.h"

namespace velnor {
namespace {

using namespace std::chrono_literals;
using testing::CannedResponse;
using testing::TinyHttpServer;

std::string asText(const ByteSet& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string binaryBody() {
    std::string body;
    for (int i = 0; i < 300000; ++i) body.push_back(static_cast<char>(i * 7 % 256));  // includes NULs
    return body;
}

TEST(HttpGet, ReturnsTheWholeBodyOrNothing) {
    TinyHttpServer server;
    const std::string big = binaryBody();
    server.set("/lesson.swf", {200, big});
    server.set("/moved", {302, "", "Location: /lesson.swf\r\n"});
    server.set("/missing", {404, "not here"});
    server.set("/broken", {500, "oops"});
    server.set("/empty", {200, ""});

    struct Case {
        std::string path;
        std::string expected;
    } cases[] = {
        {"/lesson.swf", big},  // binary body byte for byte
        {"/moved", big},       // redirects are followed
        {"/missing", ""},      // an error status gives no body, not the error page
        {"/broken", ""},
        {"/empty", ""},
        {"/unknown", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(asText(httpGet(server.url(c.path), 5s)), c.expected) << c.path;
}

TEST(HttpGet, FailsSafelyOnUnreachableSlowOrForeignAddresses) {
    TinyHttpServer server;
    server.set("/silent", {200, "", "", true});
    server.set("/huge", {200, std::string(4096, 'x')});
    EXPECT_TRUE(httpGet(server.url("/silent"), 300ms).empty());          // timeout ends the wait
    EXPECT_TRUE(httpGet("http://127.0.0.1:1/nothing-listens", 2s).empty());
    EXPECT_TRUE(httpGet("file:///etc/hostname", 2s).empty());            // web schemes only
    EXPECT_TRUE(httpGet("not an address", 2s).empty());
    EXPECT_TRUE(httpGet(server.url("/huge"), 5s, 1000).empty());         // over the size limit
    EXPECT_EQ(httpGet(server.url("/huge"), 5s, 4096).size(), 4096u);     // exactly at the limit
}

// A name server that never answers holds a lookup for 30 s; the read gives up within its own
// limits all the same: the 3 s connect limit, or a cancel.
TEST(HttpGet, AStalledNameLookupEndsWithinTheReadLimits) {
    struct Case {
        const char* what;
        std::chrono::milliseconds timeout;
        bool cancelSoon;
    } cases[] = {
        {"the update page's limits", 5s, false},
        {"a lesson fetch cancelled while its name is looked up", 60s, true},
    };
    for (const Case& c : cases) {
        const auto outcome = testing::behindSilentNameServer([&](int queries) {
            ::unsetenv("http_proxy");
            ::unsetenv("all_proxy");
            ::unsetenv("ALL_PROXY");
            std::atomic<bool> cancelled{false};
            std::thread canceller([&] {
                if (!c.cancelSoon) return;
                std::this_thread::sleep_for(300ms);
                cancelled = true;
            });
            const auto start = std::chrono::steady_clock::now();
            const ByteSet body =
                httpGet(std::string("http://") + testing::kSilentlyResolvedHost + "/velnor/update.html", c.timeout,
                        1u << 20, cancelled);
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            canceller.join();
            char line[64];
            std::snprintf(line, sizeof line, "%lld %d %zu", static_cast<long long>(took.count()),
                          testing::silentServerWasAsked(queries) ? 1 : 0, body.size());
            return std::string(line);
        });
        if (!outcome) GTEST_SKIP() << "needs root for a private name server";
        long long tookMs = 0;
        int asked = 0;
        std::size_t bodyBytes = 1;
        ASSERT_EQ(std::sscanf(outcome->c_str(), "%lld %d %zu", &tookMs, &asked, &bodyBytes), 3) << c.what;
        EXPECT_EQ(asked, 1) << c.what << ": the lookup went to the silent server";
        EXPECT_EQ(bodyBytes, 0u) << c.what;
        EXPECT_LT(tookMs, 12000) << c.what << ": returned well within the 30 s the lookup stalls";
    }
}

}  // namespace
}  // namespace velnor
