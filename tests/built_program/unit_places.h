#pragma once
// Where units of the windows lie in a window of the built program, from the descriptions
// (and the player's windowed layout), for clicks through the X server.
#include <QPoint>
#include <QRect>
#include <QString>

#include "platform/runtime/description.h"

namespace velnor::testing {

inline const QString kProgramTitle = QStringLiteral("青禾星语学习互动乐园");  // MainWindow's caption

// The centre of a unit that lies directly in its window.
QPoint unitCentre(const WindowDesc& window, const char* unitUtf8);

// Where a unit of PlayerWindow's control bar lies in the window, for a screen
// `screenHeight` high: the windowed layout puts the bar at the left, 112 pixels above the
// screen's bottom.
QRect playerBarUnitRect(const char* unitUtf8, int screenHeight);
inline QPoint playerBarButtonCentre(const char* unitUtf8, int screenHeight) {
    return playerBarUnitRect(unitUtf8, screenHeight).center();
}

}  // namespace velnor::testing
