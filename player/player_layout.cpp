/*
 * Computes every position from the screen size and the twin's column width, writing the window
 * first and then each unit. Nothing is read back, so a second call simply places everything again.
 */
#include "player/player_layout.h"

#include "forms/player_unit_names.h"

namespace velnor::player {

using namespace forms::player_units;

void applyWindowedLayout(Program& p, const PlayerTwin& twin, int progressBarTopFromBottom) {
    Runtime& rt = p.rt;
    const int w = rt.screenWidth();
    const int h = rt.screenHeight();
    const int c = twin.columnWidth;

    const UnitRef window = windowOf(twin);
    // Centring places the window at once; moving it to the corner then keeps it there.
    rt.writeProperty(window, Role::StartPosition, 1);
    rt.writeProperty(window, Role::Top, 0);
    rt.writeProperty(window, Role::Left, 0);
    // toggleFullScreen recognises the windowed layout by exactly this width and height, so
    // changing either value here breaks that test.
    rt.writeProperty(window, Role::Height, h - 40);
    rt.writeProperty(window, Role::Width, w);

    const UnitRef movie = unitOf(twin, kMovie);
    rt.writeProperty(movie, Role::Left, 0);
    rt.writeProperty(movie, Role::Top, 0);
    // Example with a 1366 x 768 screen and C = 206: the movie is 1160 wide and 655 high, the
    // control bar starts at y = 656 and the list begins at x = 1160.
    rt.writeProperty(movie, Role::Height, h - 113);
    rt.writeProperty(movie, Role::Width, w - c);

    const UnitRef list = unitOf(twin, kLessonList);
    rt.writeProperty(list, Role::Top, 0);
    rt.writeProperty(list, Role::Left, w - c);
    rt.writeProperty(list, Role::Height, h - 60);

    const UnitRef bar = unitOf(twin, kControlBar);
    rt.writeProperty(bar, Role::Left, 0);
    rt.writeProperty(bar, Role::Top, h - 112);
    rt.writeProperty(bar, Role::Width, w - c);

    const UnitRef progress = unitOf(twin, kProgressBar);
    rt.writeProperty(progress, Role::Left, 0);
    // The movie's height h - 113 leaves row h - 113 free below it, with the bar starting at h -
    // 112. The value 113 puts the progress bar's top in that row, and 112 puts it on the bar.
    rt.writeProperty(progress, Role::Top, h - progressBarTopFromBottom);
    rt.writeProperty(progress, Role::Width, w - c);
}

void applyCreationLayout(Program& p, const PlayerTwin& twin) {
    // One pixel above the control bar, overlapping its top rows.
    applyWindowedLayout(p, twin, 113);
    // Only the sample twin sets the list width here; PlayerWindow's list keeps whatever width it
    // already has.
    if (twin.listWidthIsColumn) p.rt.writeProperty(unitOf(twin, kLessonList), Role::Width, twin.columnWidth);
}

}  // namespace velnor::player
