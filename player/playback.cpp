#include "player/playback.h"

#include "forms/player_unit_names.h"
#include "player/lesson_start.h"
#include "platform/text/numbers.h"

namespace velnor::player {
namespace {

using namespace forms::player_units;

constexpr int kLastProgress = 99;  // the bar's maximum: the lesson has ended

// Shows one unit of a stacked pair, then hides the other.
void showOneOf(Runtime& rt, const PlayerTwin& twin, const char* shown, const char* hidden) {
    rt.writeProperty(unitOf(twin, shown), Role::Visible, true);
    rt.writeProperty(unitOf(twin, hidden), Role::Visible, false);
}

}  // namespace

int progressPercent(int current, int total) {
    if (total == 0) return 0;
    const double quotient = static_cast<double>(current) / total;
    return truncateToInt(quotient * 100.0);
}

void playSelectedLesson(Program& p, const PlayerTwin& twin) { startSelectedLesson(p, twin); }

void playNeighbourLesson(Program& p, const PlayerTwin& twin, double step) {
    const UnitRef list = unitOf(twin, kLessonList);
    const double index = p.rt.readInt(list, Role::CurrentSelection) + step;
    // An index outside the list leaves no item selected; the start then plays the empty item.
    p.rt.selectListItem(list, truncateToInt(index));
    startSelectedLesson(p, twin);
}

void pausePlayback(Program& p, const PlayerTwin& twin) {
    if (MovieControl* movie = p.rt.movie(unitOf(twin, kMovie))) movie->stop();
    showOneOf(p.rt, twin, kPlay, kPause);
}

void resumePlayback(Program& p, const PlayerTwin& twin) {
    if (MovieControl* movie = p.rt.movie(unitOf(twin, kMovie))) movie->play();
    showOneOf(p.rt, twin, kPause, kPlay);
}

void selectLoopAll(Program& p, const PlayerTwin& twin) {
    p.rt.writeProperty(unitOf(twin, kLoopCaption), Role::Caption, Text("课程全部循环"));
    p.rt.writeProperty(unitOf(twin, kLoopAllRadio), Role::Checked, true);
    // The radio left in view is the one that selects the other mode.
    showOneOf(p.rt, twin, kLoopOneRadio, kLoopAllRadio);
}

void selectLoopOne(Program& p, const PlayerTwin& twin) {
    p.rt.writeProperty(unitOf(twin, kLoopCaption), Role::Caption, Text("循环本课程"));
    p.rt.writeProperty(unitOf(twin, kLoopOneRadio), Role::Checked, true);
    showOneOf(p.rt, twin, kLoopAllRadio, kLoopOneRadio);
}

void tickPlayback(Program& p, const PlayerTwin& twin) {
    Runtime& rt = p.rt;
    MovieControl* movie = rt.movie(unitOf(twin, kMovie));
    if (movie == nullptr || !movie->isPlaying()) return;

    const UnitRef progress = unitOf(twin, kProgressBar);
    rt.writeProperty(progress, Role::Position, progressPercent(movie->currentFrame(), movie->totalFrames()));

    // The bar holds its value within 0..99, so the last frame reads 99 as well.
    if (rt.readInt(progress, Role::Position) == kLastProgress && rt.readBool(unitOf(twin, kLoopAllRadio), Role::Checked)) {
        // Loop-all mode's arrangement already; written again, hidden one first.
        rt.writeProperty(unitOf(twin, kLoopAllRadio), Role::Visible, false);
        rt.writeProperty(unitOf(twin, kLoopOneRadio), Role::Visible, true);
        playNeighbourLesson(p, twin, 1.0);
    }
    if (rt.readBool(unitOf(twin, kLoopOneRadio), Role::Checked)) movie->setLoop(true);
}

}  // namespace velnor::player
