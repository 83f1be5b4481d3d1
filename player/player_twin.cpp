/*
 * Each twin is a function-local static built on the first call, so every handler receives the same
 * instance by reference for the whole run.
 */
#include "player/player_twin.h"

#include "forms/window_descriptions.h"
#include "player/lesson_start.h"

namespace velnor::player {

const PlayerTwin& localPlayer() {
    static const PlayerTwin twin{forms::kPlayerWindow, 206, false, &startLocalLesson};
    return twin;
}

const PlayerTwin& samplePlayer() {
    static const PlayerTwin twin{forms::kSampleCourseWindow, 155, true, &startOnlineLesson};
    return twin;
}

}  // namespace velnor::player
