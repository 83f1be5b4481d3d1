/*
 * Binds handler names to routines. Each twin routine is added twice, once calling it with
 * localPlayer() and once with samplePlayer(), and each window routine is added once. The lambdas
 * hold the program by reference, so the Program must outlive the registry's handlers; the event
 * arguments are ignored.
 */
#include "player/register_player_handlers.h"

#include "player/full_screen.h"
#include "player/playback.h"
#include "player/player_twin.h"
#include "player/player_windows.h"

namespace velnor::player {
namespace {

using TwinRoutine = void (*)(Program&, const PlayerTwin&);

// One routine, bound under PlayerWindow's name and under SampleCourseWindow's.
struct TwinHandler {
    const char* playerName;
    const char* sampleName;
    TwinRoutine routine;
};

// The steps are doubles because playNeighbourLesson adds them to the selection before truncating
// the result to an index.
void playPrevious(Program& p, const PlayerTwin& twin) { playNeighbourLesson(p, twin, -1.0); }
void playNext(Program& p, const PlayerTwin& twin) { playNeighbourLesson(p, twin, +1.0); }

// Eleven rows give 22 names, and a routine added here becomes reachable from both windows at once.
const TwinHandler kTwinHandlers[] = {
    {"playSelectedLesson", "playSelectedSampleLesson", &playSelectedLesson},
    {"playPreviousLesson", "playPreviousSampleLesson", &playPrevious},
    {"playNextLesson", "playNextSampleLesson", &playNext},
    {"resumePlayback", "resumeSamplePlayback", &resumePlayback},
    {"pausePlayback", "pauseSamplePlayback", &pausePlayback},
    {"selectLoopAll", "selectSampleLoopAll", &selectLoopAll},
    {"selectLoopOne", "selectSampleLoopOne", &selectLoopOne},
    {"tickPlayback", "tickSamplePlayback", &tickPlayback},
    {"toggleFullScreen", "toggleSampleFullScreen", &toggleFullScreen},
    {"enterFullScreen", "enterSampleFullScreen", &enterFullScreen},
    {"togglePlayList", "toggleSamplePlayList", &togglePlayList},
};

struct WindowHandler {
    const char* name;
    void (*routine)(Program&);
};

const WindowHandler kWindowHandlers[] = {
    {"initPlayerWindow", &initPlayerWindow},
    {"initSampleCourseWindow", &initSampleCourseWindow},
    {"onPlayerFirstActivated", &onPlayerFirstActivated},
    {"closePlayerWindow", &closePlayerWindow},
    {"closeSampleCourseWindow", &closeSampleCourseWindow},
};

}  // namespace

void registerPlayerHandlers(HandlerRegistry& handlers, Program& program) {
    for (const TwinHandler& h : kTwinHandlers) {
        // The routine is copied out of the table so the lambda captures the function pointer by
        // value.
        const TwinRoutine routine = h.routine;
        // The twin is fetched at each event; each call returns the same static object.
        handlers.add(h.playerName, [&program, routine](const EventArgs&) { routine(program, localPlayer()); });
        handlers.add(h.sampleName, [&program, routine](const EventArgs&) { routine(program, samplePlayer()); });
    }
    for (const WindowHandler& h : kWindowHandlers) {
        const auto routine = h.routine;
        handlers.add(h.name, [&program, routine](const EventArgs&) { routine(program); });
    }
}

}  // namespace velnor::player
