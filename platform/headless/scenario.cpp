#include "platform/headless/scenario.h"

namespace velnor {

// Wraps runtime input calls so that each user action is followed, where it can cause events, by
// draining the loop's posted tasks.
bool Scenario::click(const std::string& window, const std::string& unit) {
    // If the runtime refuses the mouse-down, as for a hidden or disabled unit, no click is sent
    // and nothing settles.
    if (!runtime_.leftButtonDown({window, unit})) return false;
    runtime_.click({window, unit});
    settle();
    return true;
}

bool Scenario::doubleClick(const std::string& window, const std::string& unit) {
    bool delivered = runtime_.doubleClick({window, unit});
    settle();
    return delivered;
}

bool Scenario::type(const std::string& window, const std::string& unit, const Text& typed) {
    // Typing and item selection return without settling; posted events from them wait for the next
    // settle or advance.
    return runtime_.typeText({window, unit}, typed);
}

bool Scenario::selectItem(const std::string& window, const std::string& list, int index) {
    return runtime_.userSelectedItem({window, list}, index);
}

bool Scenario::doubleClickItem(const std::string& window, const std::string& list, int index) {
    bool delivered = runtime_.doubleClickItem({window, list}, index);
    settle();
    return delivered;
}

void Scenario::close(const std::string& window) {
    runtime_.requestClose(window);
    settle();
}

void Scenario::activate(const std::string& window) {
    runtime_.activate(window);
    settle();
}

void Scenario::advance(std::chrono::milliseconds ms) { backend_.loop().advance(ms.count()); }

}  // namespace velnor
