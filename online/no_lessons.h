#pragma once
// NoLessonsWindow's handlers and the course-download links of the player windows.
#include "app/program.h"

namespace velnor {

// NoLessonsWindow holds no state: its creation does nothing.
void initNoLessonsWindow(Program& p);
// "先感受一下": opens SampleCourseWindow, then ends PlayerWindow and NoLessonsWindow.
// MainWindow stays hidden and silent.
void openSamplePlayer(Program& p);

// Write the course page into the pressed link as the button goes down; the click then opens it.
void setCourseDownloadLink(Program& p);  // NoLessonsWindow: the short address
void setPlayerDownloadLink(Program& p);  // PlayerWindow: the long address
void setSampleDownloadLink(Program& p);  // SampleCourseWindow: the long address

}  // namespace velnor
