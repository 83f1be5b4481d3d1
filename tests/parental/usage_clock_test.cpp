// The usage clock on MainWindow: its text, its start and its 32-bit arithmetic.
#include <gtest/gtest.h>

#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"
#include "parental/usage_clock.h"
#include "tests/parental/parental_fixture.h"
#include "tests/platform/net/tiny_http_server.h"

namespace velnor::testing {
namespace {

using namespace std::chrono_literals;
const std::string kMain = forms::kMainWindow;

Text clockText(TestProgram& p) { return p.user.readText(kMain, "时间标签1", Role::Caption); }

TEST(UsageClock, FormatsHoursMinutesAndSeconds) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "00:00:00"},        {9, "00:00:09"},          {10, "00:00:10"},        {61, "00:01:01"},
        {3599, "00:59:59"},     {36000, "10:00:00"},      {90061, "25:01:01"},     {359999, "99:59:59"},
        {360000, "100:00:00"},  {2147483, "596:31:23"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(formatHms(seconds), text) << seconds;
}

TEST(UsageClock, CountsFromTheStartAndChangesTheLabelOnceASecond) {
    ParentalProgram p;
    p.start();
    EXPECT_EQ(clockText(p), "00:00:00");
    EXPECT_EQ(p.user.readInt(kMain, "时钟2", Role::Interval), 10);
    p.user.advance(990ms);
    EXPECT_EQ(clockText(p), "00:00:00");
    p.user.advance(10ms);
    EXPECT_EQ(clockText(p), "00:00:01");
    p.user.advance(61s);
    EXPECT_EQ(clockText(p), "00:01:02");
    EXPECT_EQ(p.backend.redraws(kMain, "时间标签1", Role::Caption), 62) << "written only when the text changes";
}

TEST(UsageClock, TimeSpentBlockedAtStartIsCountedAtTheFirstTick) {
    // The update check blocks MainWindow's creation; the clock's start tick is taken before
    // it, so five seconds spent there show at once at the first tick. Here the page offers
    // an update, and the clock moves on inside the check, while it opens UpdateWindow.
    TinyHttpServer server;
    server.set("/velnor/update.html", {200, reinterpret_cast<const char*>(u8"[版本识别]40012[/版本识别]")});
    forms::overrideUpdatePageAddress(server.url("/velnor/update.html"));
    ParentalProgram p;
    p.handlers.add("initUpdateWindow", [&p, original = p.handlers](const EventArgs& args) {
        p.backend.loop().setTickBase(5000);  // the clock moved on while no tick could run
        original.call("initUpdateWindow", args);
    });
    p.start();
    forms::overrideUpdatePageAddress({});
    ASSERT_TRUE(p.user.isOpen(forms::kUpdateWindow)) << "the check ran with the clock moving";
    EXPECT_EQ(clockText(p), "00:00:00");
    p.user.advance(10ms);
    EXPECT_EQ(clockText(p), "00:00:05");
}

TEST(UsageClock, AWrapOfTheTickCountMakesNoJump) {
    for (std::uint32_t base : {0xFFFFFFFFu - 2500u, 0x7FFFFFFFu - 2500u}) {
        ParentalProgram p;
        p.backend.loop().setTickBase(base);
        p.start();
        p.user.advance(6s);
        EXPECT_EQ(clockText(p), "00:00:06") << base;
    }
}

TEST(UsageClock, KeepsCountingWhileMainWindowIsHiddenOrDisabled) {
    ParentalProgram p;
    p.start();
    p.rt.writeProperty({kMain, {}}, Role::Visible, false);
    p.rt.writeProperty({kMain, {}}, Role::Disabled, true);
    p.user.advance(12min);
    EXPECT_EQ(clockText(p), "00:12:00");
}

}  // namespace
}  // namespace velnor::testing
