#pragma once
// The windowed layout of a player window, from the screen size: the window at the top-left
// corner, W x (H - 40); the movie, control bar and progress bar left of the list column of
// width C, the list in the column.
#include "player/player_twin.h"

namespace velnor::player {

// Places every unit of the windowed layout. The progress bar's top differs by one pixel
// between creation (one above the control bar) and leaving full screen (level with it).
void applyWindowedLayout(Program& p, const PlayerTwin& twin, int progressBarTopFromBottom);

// The layout a window is created in.
void applyCreationLayout(Program& p, const PlayerTwin& twin);

}  // namespace velnor::player
