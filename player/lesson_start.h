#pragma once
// Starting the current item of a player window's lesson list: the two ways an item becomes
// the movie. Both read the selection when they run and write the movie whatever it names.
#include "player/player_twin.h"

namespace velnor::player {

// PlayerWindow: the item is a display name; plays program folder + lessonFolder + name +
// ".swf" and sets the status title.
void startLocalLesson(Program& p, const PlayerTwin& twin);
// SampleCourseWindow: the item is a 16-byte title column and an address; plays the address,
// keeps it in onlineMovieUrl and leaves the title alone.
void startOnlineLesson(Program& p, const PlayerTwin& twin);

inline void startSelectedLesson(Program& p, const PlayerTwin& twin) { twin.startLesson(p, twin); }

}  // namespace velnor::player
