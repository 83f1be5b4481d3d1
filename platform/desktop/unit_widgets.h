#pragma once
// One widget per drawn unit, made from the unit's kind and settings, and kept showing the
// unit's properties. Timers and movie units get no widget here.
#include <functional>

#include <QWidget>

#include "platform/runtime/property.h"
#include "platform/runtime/window_model.h"

namespace velnor {

class ArtCache;

// What the user does to a unit's widget, handed on to the runtime.
struct UnitInputs {
    std::function<void()> clicked;
    std::function<void(const QString&)> edited;  // the edit box's whole new content
    std::function<void(int)> selected;           // list row chosen by the user
    std::function<void(int)> itemDoubleClicked;
};

// The widget of a unit, or nullptr for kinds that draw nothing (timers, movie units).
QWidget* makeUnitWidget(const Unit& unit, ArtCache& art, QWidget* parent, UnitInputs inputs);
// Shows a property of the unit that its kind draws (captions, contents, checks, ...).
void showUnitProperty(QWidget* widget, const Unit& unit, Role role);
// Shows the list box's items and selection again.
void showListItems(QWidget* widget, const Unit& unit);
// The widgets that take the mouse for the unit (a list's or text box's viewport too).
QList<QWidget*> mouseTargets(QWidget* widget);

}  // namespace velnor
