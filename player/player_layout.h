#pragma once
// The windowed layout that a player window is created in, from the screen size.
#include "player/player_twin.h"

namespace velnor::player {

// The window at the top-left corner, W x (H - 40); the movie, control bar and progress bar
// left of the list column, the list in the column.
void applyCreationLayout(Program& p, const PlayerTwin& twin);

}  // namespace velnor::player
