/*
 * Switches the player window between a borderless full-screen layout and its windowed layout by
 * writing unit properties through the runtime. toggleFullScreen decides the direction from the
 * window's current size: a window as wide as the screen and 40 pixels less tall is enlarged, one
 * exactly the screen's size is restored, and any other size is left alone. The full-screen layout
 * hides the lesson list, stretches the movie and the progress bar across the screen, moves the
 * control bar's first buttons to the top right and shows the show-list button below them.
 */
#include "player/full_screen.h"

#include <cmath>

#include "forms/player_unit_names.h"
#include "player/player_layout.h"

namespace velnor::player {
namespace {

using namespace forms::player_units;

constexpr int kStripWidth = 168;      // full screen, previous, play or pause, next
constexpr int kRaiseAboveSiblings = 3;

// Sizes read back as ints are compared as doubles within a tiny tolerance, which amounts to exact
// equality.
bool samePixels(double a, double b) { return std::fabs(a - b) < 0.0000001; }

}  // namespace

void toggleFullScreen(Program& p, const PlayerTwin& twin) {
    Runtime& rt = p.rt;
    const UnitRef window = windowOf(twin);
    if (samePixels(rt.readInt(window, Role::Height), rt.screenHeight() - 40) &&
        samePixels(rt.readInt(window, Role::Width), rt.screenWidth())) {
        enterFullScreen(p, twin);
        return;
    }
    if (samePixels(rt.readInt(window, Role::Width), rt.screenWidth()) &&
        samePixels(rt.readInt(window, Role::Height), rt.screenHeight())) {
        leaveFullScreen(p, twin);
    }
}

void enterFullScreen(Program& p, const PlayerTwin& twin) {
    Runtime& rt = p.rt;
    const int w = rt.screenWidth();
    const int h = rt.screenHeight();

    const UnitRef window = windowOf(twin);
    // Border style 0 here; leaveFullScreen writes 2 back.
    rt.writeProperty(window, Role::BorderStyle, 0);
    rt.writeProperty(window, Role::Left, 0);
    rt.writeProperty(window, Role::Top, 0);
    rt.writeProperty(window, Role::Width, w);
    rt.writeProperty(window, Role::Height, h);
    rt.writeProperty(window, Role::AlwaysOnTop, true);

    const UnitRef list = unitOf(twin, kLessonList);
    rt.writeProperty(list, Role::Visible, false);
    // Though hidden, the list is moved to the corner and given the full screen height.
    rt.writeProperty(list, Role::Top, 0);
    rt.writeProperty(list, Role::Left, 0);
    rt.writeProperty(list, Role::Height, h);

    const UnitRef movie = unitOf(twin, kMovie);
    rt.writeProperty(movie, Role::Top, 0);
    rt.writeProperty(movie, Role::Left, 0);
    rt.writeProperty(movie, Role::Width, w);
    rt.writeProperty(movie, Role::Height, h);

    // The control bar's first four buttons, at the top right; the rest lies off screen.
    const UnitRef bar = unitOf(twin, kControlBar);
    // On a 1920-wide screen the bar starts at 1752 and only its 168-pixel strip stays visible.
    rt.writeProperty(bar, Role::Left, w - kStripWidth);
    rt.writeProperty(bar, Role::Top, -4);
    rt.writeProperty(bar, Role::Width, kStripWidth);

    const UnitRef showList = unitOf(twin, kShowList);
    // Raised by kRaiseAboveSiblings before it is made visible.
    rt.raiseUnit(showList, kRaiseAboveSiblings);
    rt.writeProperty(showList, Role::Visible, true);
    // 40 pixels in from the right edge and 40 down, below the control bar's strip.
    rt.writeProperty(showList, Role::Left, w - 40);
    rt.writeProperty(showList, Role::Top, 40);

    const UnitRef progress = unitOf(twin, kProgressBar);
    rt.writeProperty(progress, Role::Left, 0);
    rt.writeProperty(progress, Role::Top, 0);
    rt.writeProperty(progress, Role::Width, w);
}

void leaveFullScreen(Program& p, const PlayerTwin& twin) {
    Runtime& rt = p.rt;
    // Only the border, topmost flag and the two visibilities are set here; the sizes and positions
    // come from applyWindowedLayout.
    rt.writeProperty(windowOf(twin), Role::BorderStyle, 2);
    // The progress bar level with the control bar's top, one pixel lower than at creation.
    applyWindowedLayout(p, twin, 112);
    rt.writeProperty(windowOf(twin), Role::AlwaysOnTop, false);
    rt.writeProperty(unitOf(twin, kLessonList), Role::Visible, true);
    rt.writeProperty(unitOf(twin, kShowList), Role::Visible, false);
}

void togglePlayList(Program& p, const PlayerTwin& twin) {
    const UnitRef list = unitOf(twin, kLessonList);
    // Flips the list from its current visibility, in either screen mode.
    p.rt.writeProperty(list, Role::Visible, !p.rt.readBool(list, Role::Visible));
}

}  // namespace velnor::player
