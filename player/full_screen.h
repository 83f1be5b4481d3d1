#pragma once
// Full screen and the list toggle of a player window. No flag records the layout: the
// toggle recognises it from the window's size.
#include "player/player_twin.h"

namespace velnor::player {

// Windowed size (W x (H - 40)): enter full screen; full-screen size (W x H): leave it;
// any other size: nothing.
void toggleFullScreen(Program& p, const PlayerTwin& twin);
// The movie covers the screen; only the control strip and the list button stay in reach.
void enterFullScreen(Program& p, const PlayerTwin& twin);
// Back to the windowed layout, the list shown and the list button hidden.
void leaveFullScreen(Program& p, const PlayerTwin& twin);
// In full screen: shows the list over the movie's left edge, or hides it.
void togglePlayList(Program& p, const PlayerTwin& twin);

}  // namespace velnor::player
