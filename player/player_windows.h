#pragma once
// Creation, first activation and closing of the two player windows.
#include "app/program.h"

namespace velnor::player {

// Windowed layout, study-time arming, MainWindow silenced and hidden, the product line as
// title, the idle movie, then the lessons of program folder + lessonFolder.
void initPlayerWindow(Program& p);
// The same without study time and scan: 155-pixel column, the welcome title.
void initSampleCourseWindow(Program& p);
// Offers NoLessonsWindow when the subject has no lessons.
void onPlayerFirstActivated(Program& p);
// Ends PlayerWindow and NoLessonsWindow and shows MainWindow again (still silent).
void closePlayerWindow(Program& p);
// Ends NoLessonsWindow and shows MainWindow; the runtime then ends SampleCourseWindow.
void closeSampleCourseWindow(Program& p);

}  // namespace velnor::player
