/*
 * Sets up and tears down the two player windows around MainWindow. Creation places the windowed
 * layout, silences and hides MainWindow and loads the idle movie, and closing brings MainWindow
 * back without its music. PlayerWindow alone arms study time and fills its list, and its first
 * activation checks that list.
 */
#include "player/player_windows.h"

#include "forms/player_unit_names.h"
#include "forms/window_descriptions.h"
#include "parental/start_steps.h"
#include "player/lesson_list.h"
#include "player/player_layout.h"
#include "player/player_twin.h"
#include "platform/files/program_folder.h"
#include "platform/runtime/themed_look.h"
#include "platform/text/byte_text.h"

namespace velnor::player {
namespace {

using namespace forms::player_units;

constexpr const char* kIdleMovie = "\\fne\\flash2778.swf";
constexpr const char* kProductLine = "标签1";  // MainWindow's parental panel: name and version

// MainWindow's music stops for the rest of the run; the window hides while a player is open.
void takeOverFromMainWindow(Program& p) {
    const UnitRef main{forms::kMainWindow, {}};
    // Writing an empty byte set as BackgroundMusic is how the music is stopped.
    p.rt.writeProperty(main, Role::BackgroundMusic, toByteSet(Text()));
    p.rt.writeProperty(main, Role::Visible, false);
}

void loadIdleMovie(Program& p, const PlayerTwin& twin) {
    if (MovieControl* movie = p.rt.movie(unitOf(twin, kMovie))) movie->setMovie(programFolder() + kIdleMovie);
}

void closeNoLessonsWindow(Program& p) {
    // isWindowCreated is checked first, so both close paths work whether or not NoLessonsWindow
    // was ever opened.
    if (p.rt.isWindowCreated(forms::kNoLessonsWindow)) p.rt.destroyWindow(forms::kNoLessonsWindow);
}

void showMainWindow(Program& p) { p.rt.writeProperty({forms::kMainWindow, {}}, Role::Visible, true); }

}  // namespace

void initPlayerWindow(Program& p) {
    const PlayerTwin& twin = localPlayer();
    enableXpStyle(1);
    applyCreationLayout(p, twin);
    armStudyTime(p);
    takeOverFromMainWindow(p);
    // MainWindow is hidden, not destroyed, so its label can still be read for the title after
    // takeOverFromMainWindow.
    p.rt.writeProperty(windowOf(twin), Role::Caption, p.rt.readText({forms::kMainWindow, kProductLine}, Role::Caption));
    loadIdleMovie(p, twin);
    // onPlayerFirstActivated counts the items this scan adds. An empty or missing folder leaves
    // zero items and opens NoLessonsWindow.
    scanLessonFolder(p.rt, unitOf(twin, kLessonList), programFolder() + p.state.lessonFolder);
}

void initSampleCourseWindow(Program& p) {
    const PlayerTwin& twin = samplePlayer();
    enableXpStyle(1);
    applyCreationLayout(p, twin);
    takeOverFromMainWindow(p);
    p.rt.writeProperty(windowOf(twin), Role::Caption, Text("欢迎宝贝们进入@青禾星语学习乐园@网络体验课程60课时！"));
    loadIdleMovie(p, twin);
}

void onPlayerFirstActivated(Program& p) {
    if (p.rt.listItemCount(unitOf(localPlayer(), kLessonList)) == 0) p.rt.loadWindow(forms::kNoLessonsWindow);
}

void closePlayerWindow(Program& p) {
    // The second argument has no effect in this runtime: the window ends at once either way.
    p.rt.destroyWindow(forms::kPlayerWindow, true);
    closeNoLessonsWindow(p);
    showMainWindow(p);
}

void closeSampleCourseWindow(Program& p) {
    closeNoLessonsWindow(p);
    showMainWindow(p);
}

}  // namespace velnor::player
