#include "parental/study_time.h"

#include "forms/window_descriptions.h"
#include "parental/start_steps.h"
#include "platform/files/program_folder.h"
#include "platform/files/run_program.h"
#include "platform/text/numbers.h"

namespace velnor {
namespace {

const UnitRef kMinutes{forms::kMainWindow, "时间编辑框1"};
const UnitRef kStudyTimer{forms::kPlayerWindow, "时钟2"};

}  // namespace

void armStudyTime(Program& p) {
    const int minutes = textToInt(p.rt.readText(kMinutes, Role::Content));
    // Beyond 35,791 minutes the product does not fit the interval and stays at its largest
    // value; a negative count (only from a hand-edited file) sets no limit.
    const int interval = minutes > 0 ? truncateToInt(minutes * 60000.0) : 0;
    p.rt.writeProperty(kStudyTimer, Role::Interval, interval);
}

void onStudyTimeUp(Program& p) {
    p.rt.loadWindow(forms::kLockWindow);
    runProgram(programFolder() + kSiblingProgram);  // whether it started is of no concern
    p.rt.writeProperty({forms::kMainWindow, {}}, Role::Disabled, true);
    if (p.rt.isWindowCreated(forms::kNoLessonsWindow)) p.rt.destroyWindow(forms::kNoLessonsWindow);
    // Ends the countdown with its window; no mayClose, so MainWindow stays hidden.
    p.rt.destroyWindow(forms::kPlayerWindow);
}

}  // namespace velnor
