/*
 * Maps units named in the window descriptions to points and rectangles in the built program's
 * windows.
 */
#include "tests/built_program/unit_places.h"

#include <gtest/gtest.h>

#include "forms/window_descriptions.h"
#include "tests/desktop/desktop_fixture.h"

namespace velnor::testing {
namespace {

Rect rectOf(const WindowDesc& window, const char* unitUtf8) {
    const UnitDesc* unit = window.findUnit(gbk(unitUtf8));
    // A missing unit fails the test but yields an empty Rect, so its centre is the origin.
    EXPECT_NE(unit, nullptr) << unitUtf8;
    return unit ? unit->rect : Rect{};
}

QPoint centreOf(const Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

}  // namespace

QPoint unitCentre(const WindowDesc& window, const char* unitUtf8) { return centreOf(rectOf(window, unitUtf8)); }

QRect playerBarUnitRect(const char* unitUtf8, int screenHeight) {
    const Rect r = rectOf(forms::playerWindow(), unitUtf8);
    // Example: a unit at top 10 on a 768-high screen lands at y 666.
    return QRect(r.left, r.top + screenHeight - 112, r.width, r.height);
}

}  // namespace velnor::testing
