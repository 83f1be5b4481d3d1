#pragma once
// The two player windows share every handler. What differs between them is held here:
// the window, the width of its right-hand list column and how a lesson starts.
#include "app/program.h"

namespace velnor::player {

struct PlayerTwin;
using LessonStarter = void (*)(Program&, const PlayerTwin&);

struct PlayerTwin {
    const char* window;
    int columnWidth;          // 206 (PlayerWindow) or 155 (SampleCourseWindow)
    bool listWidthIsColumn;   // the creation makes the list as wide as the column (twin only)
    LessonStarter startLesson;  // plays the list's current item
};

const PlayerTwin& localPlayer();   // PlayerWindow: lesson files of the subject folder
const PlayerTwin& samplePlayer();  // SampleCourseWindow: the online sample course

inline UnitRef windowOf(const PlayerTwin& twin) { return {twin.window, {}}; }
inline UnitRef unitOf(const PlayerTwin& twin, const char* unit) { return {twin.window, unit}; }

}  // namespace velnor::player
