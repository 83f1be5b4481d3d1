#pragma once
// Playback control of a player window: lesson starts from the list, previous and next,
// halt and continue, the two loop modes and the 10 ms progress tick.
#include "player/player_twin.h"

namespace velnor::player {

void playSelectedLesson(Program& p, const PlayerTwin& twin);
// Selects the item `step` places from the current one (no bound test, no wrap) and starts it.
void playNeighbourLesson(Program& p, const PlayerTwin& twin, double step);
void pausePlayback(Program& p, const PlayerTwin& twin);
void resumePlayback(Program& p, const PlayerTwin& twin);
void selectLoopAll(Program& p, const PlayerTwin& twin);
void selectLoopOne(Program& p, const PlayerTwin& twin);
// Moves the progress bar; at 99 in loop-all mode starts the next item; in loop-one mode
// keeps the movie looping. Does nothing while the movie is halted.
void tickPlayback(Program& p, const PlayerTwin& twin);

// The bar value for frame `current` of `total`: the quotient rounded to a double, times
// 100, truncated; 0 for a movie without frames.
int progressPercent(int current, int total);

}  // namespace velnor::player
