// The course-download links: each writes the course page into its own link as the button
// goes down, so the click that follows opens it whatever the link stored.
#include "forms/player_unit_names.h"
#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"
#include "online/no_lessons.h"

namespace velnor {
namespace {

void setLinkTarget(Program& p, const UnitRef& link, const Text& address) {
    p.rt.writeProperty(link, Role::TargetAddress, address);
}

}  // namespace

void setCourseDownloadLink(Program& p) {
    setLinkTarget(p, {forms::kNoLessonsWindow, forms::no_lessons_units::kCourseLink}, forms::coursePageShortAddress());
}

void setPlayerDownloadLink(Program& p) {
    setLinkTarget(p, {forms::kPlayerWindow, forms::player_units::kDownloadLink}, forms::coursePageLongAddress());
}

void setSampleDownloadLink(Program& p) {
    setLinkTarget(p, {forms::kSampleCourseWindow, forms::player_units::kDownloadLink}, forms::coursePageLongAddress());
}

}  // namespace velnor
