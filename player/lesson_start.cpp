/*
 * Turns the list's current item into the movie to play. Both starters read the selected item's
 * text through the shared helpers, then load a path or an address into the movie unit whenever the
 * runtime has one for it.
 */
#include "player/lesson_start.h"

#include "forms/player_unit_names.h"
#include "forms/sample_course.h"
#include "platform/files/program_folder.h"
#include "platform/text/byte_text.h"
#include "platform/text/numbers.h"

namespace velnor::player {
namespace {

using namespace forms::player_units;

Text currentItemText(Program& p, const PlayerTwin& twin) {
    const UnitRef list = unitOf(twin, kLessonList);
    // The selection index is read first and the text at that index second, so the item is the one
    // selected when the handler runs.
    return p.rt.listItemText(list, p.rt.readInt(list, Role::CurrentSelection));
}

void loadMovie(Program& p, const PlayerTwin& twin, const Text& pathOrAddress) {
    if (MovieControl* movie = p.rt.movie(unitOf(twin, kMovie))) movie->setMovie(pathOrAddress);
}

}  // namespace

void startLocalLesson(Program& p, const PlayerTwin& twin) {
    const Text name = currentItemText(p, twin);
    // Example: with lessonFolder "\\velnor\\sz\\" and item "abc", this loads programFolder() +
    // "\\velnor\\sz\\abc.swf".
    loadMovie(p, twin, programFolder() + p.state.lessonFolder + name + ".swf");
    p.rt.writeProperty(windowOf(twin), Role::Caption, Text("宝贝正在学习《") + name + "》");
}

void startOnlineLesson(Program& p, const PlayerTwin& twin) {
    const Text item = currentItemText(p, twin);
    // Example: a 56-byte item gives 56 - 16 = 40, so textRight keeps the last 40 bytes, which are
    // the address.
    const int addressBytes = truncateToInt(textLength(item) - static_cast<double>(forms::kSampleTitleColumnBytes));
    p.state.onlineMovieUrl = textRight(item, addressBytes);
    loadMovie(p, twin, p.state.onlineMovieUrl);
}

}  // namespace velnor::player
