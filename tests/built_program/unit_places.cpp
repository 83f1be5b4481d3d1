#include "tests/built_program/unit_places.h"

#include <gtest/gtest.h>

#include "forms/window_descriptions.h"
#include "tests/desktop/desktop_fixture.h"

namespace velnor::testing {
namespace {

Rect rectOf(const WindowDesc& window, const char* unitUtf8) {
    const UnitDesc* unit = window.findUnit(gbk(unitUtf8));
    EXPECT_NE(unit, nullptr) << unitUtf8;
    return unit ? unit->rect : Rect{};
}

QPoint centreOf(const Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

}  // namespace

QPoint unitCentre(const WindowDesc& window, const char* unitUtf8) { return centreOf(rectOf(window, unitUtf8)); }

QPoint playerBarButtonCentre(const char* unitUtf8, int screenHeight) {
    return centreOf(rectOf(forms::playerWindow(), unitUtf8)) + QPoint(0, screenHeight - 112);
}

}  // namespace velnor::testing
