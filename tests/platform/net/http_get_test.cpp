#include "platform/net/http_get.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/net/tiny_http_server.h"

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

}  // namespace
}  // namespace velnor
