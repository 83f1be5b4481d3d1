#include "parental/usage_clock.h"

#include "forms/window_descriptions.h"
#include "parental/start_steps.h"
#include "platform/text/numbers.h"

namespace velnor {
namespace {

const UnitRef kClockLabel{forms::kMainWindow, "时间标签1"};
const UnitRef kClockTimer{forms::kMainWindow, "时钟2"};
constexpr int kTickMs = 10;

Text twoDigits(int value) { return value <= 9 ? "0" + toText(value) : toText(value); }

// Differences of the 32-bit tick count, taken modulo 2^32 so that a wrap of the count
// during the run makes no jump.
std::int32_t wrappingDifference(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

}  // namespace

Text formatHms(std::int32_t s) {
    const int h = truncateToInt(s / 3600.0);
    const int m = truncateToInt((s - h * 3600.0) / 60.0);
    const int sec = truncateToInt(s - h * 3600.0 - m * 60.0);
    return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(sec);
}

void startUsageClock(Program& p) {
    ProgramState& s = p.state;
    s.usageStartTick = wrappingDifference(p.rt.tickCount(), static_cast<std::uint32_t>(s.usageElapsedMs));
    p.rt.writeProperty(kClockTimer, Role::Interval, kTickMs);
}

void tickUsageClock(Program& p) {
    ProgramState& s = p.state;
    s.usageElapsedMs = wrappingDifference(p.rt.tickCount(), static_cast<std::uint32_t>(s.usageStartTick));
    // Read as unsigned, the count goes on past 2^31 ms (24.8 days) to 2^32 ms instead of
    // turning negative; below that it is the signed count itself.
    const Text text = formatHms(truncateToInt(static_cast<std::uint32_t>(s.usageElapsedMs) / 1000.0));
    // Written only when it changes: once a second, although the timer runs every 10 ms.
    if (text != p.rt.readText(kClockLabel, Role::Caption)) p.rt.writeProperty(kClockLabel, Role::Caption, text);
}

}  // namespace velnor
