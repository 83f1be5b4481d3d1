#pragma once
// The GUI runtime: makes windows from their descriptions, keeps every unit's properties,
// delivers unit events to the handlers bound by name, and offers the operations that the
// handlers call. It draws nothing itself: a backend (headless or desktop) supplies the
// ports of platform/runtime/ports.h. Single-threaded: everything runs on the GUI thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/description.h"
#include "platform/runtime/handler_registry.h"
#include "platform/runtime/ports.h"
#include "platform/runtime/property.h"
#include "platform/runtime/window_model.h"

namespace velnor {

class Runtime {
public:
    Runtime(Platform platform, HandlerRegistry& handlers);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The descriptions that loadWindow can make; they must outlive the runtime.
    void addDescription(const WindowDesc& desc);
    const WindowDesc* description(const std::string& window) const;

    // --- Windows -------------------------------------------------------------------
    // Makes the window, runs `created`, shows it and returns true. Does nothing and returns
    // false when a window of this description exists, also one still being made.
    bool loadWindow(const std::string& window);
    // As loadWindow; the message loop runs until this window is destroyed.
    bool loadStartWindow(const std::string& window);
    // True from the start of the making until the destruction.
    bool isWindowCreated(const std::string& window) const;
    // Ends the window and its units at once: timers stop, music stops, no further events.
    // Raises no `mayClose`. Safe inside the window's own handlers: the window is freed once
    // the running handler has returned.
    void destroyWindow(const std::string& window, bool flag = false);
    // Delivers events until the start window has been destroyed.
    void runMessageLoop();
    bool startWindowEnded() const { return startWindowEnded_; }
    // The open windows, topmost first: a window that blocks the others above all, then the
    // always-on-top ones, then the rest; within each of these layers the one shown last lies
    // above. Windows still being made are not in it.
    std::vector<std::string> windowsTopFirst() const { return stacking_; }

    // --- Properties ----------------------------------------------------------------
    // Reads on a window or unit that does not exist give 0, false, "" or an empty ByteSet;
    // writes to one are ignored.
    PropertyValue readProperty(const UnitRef& ref, Role role) const;
    void writeProperty(const UnitRef& ref, Role role, const PropertyValue& value);
    int readInt(const UnitRef& ref, Role role) const;
    bool readBool(const UnitRef& ref, Role role) const;
    Text readText(const UnitRef& ref, Role role) const;
    ByteSet readBytes(const UnitRef& ref, Role role) const;

    void raiseUnit(const UnitRef& ref, int how);
    void setTrayIcon(const std::string& window, const ByteSet& iconFile);

    // --- Lists (any index is taken without fault) ------------------------------------
    int listItemCount(const UnitRef& list) const;
    Text listItemText(const UnitRef& list, int index) const;  // "" outside the list
    void selectListItem(const UnitRef& list, int index);      // outside the list: no selection
    void addListItem(const UnitRef& list, const Text& text);
    // addListItem for each text in turn, with one notification: a view that shows the
    // whole list anew on each change would otherwise do so once per item.
    void addListItems(const UnitRef& list, std::vector<Text> texts);

    // --- Other services --------------------------------------------------------------
    void openHyperlink(const UnitRef& link);
    int messageBox(const Text& text, int flags);
    int screenWidth();
    int screenHeight();
    std::uint32_t tickCount();
    ByteSet resource(const std::string& name);
    MovieControl* movie(const UnitRef& ref);
    // Runs `task` on the GUI thread as an event of its own (thread-safe).
    void post(std::function<void()> task);

    // --- Input, from a backend or a test (false when not delivered) --------------------
    bool click(const UnitRef& ref);
    bool leftButtonDown(const UnitRef& ref);
    bool doubleClick(const UnitRef& ref);
    // Typing into an edit box: appended within the box's maximum length and input mode.
    bool typeText(const UnitRef& edit, const Text& typed);
    // The user changed the whole content (a backend whose widget enforced the limits).
    bool userEditedContent(const UnitRef& edit, const Text& content);
    bool userSelectedItem(const UnitRef& list, int index);
    bool doubleClickItem(const UnitRef& list, int index);
    void activate(const std::string& window);
    // A close asked for by the user or the system: `mayClose`, then the window ends
    // unless the handler ended it already. Nothing for a window that ignores close requests.
    void requestClose(const std::string& window);

    // --- For backends ------------------------------------------------------------------
    const Window* window(const std::string& name) const;
    std::vector<const Window*> openWindows() const;
    const Platform& platform() const { return platform_; }

private:
    Window* liveWindow(const std::string& name);
    const Window* liveWindow(const std::string& name) const;
    Unit* liveUnit(const UnitRef& ref);
    const Unit* liveUnit(const UnitRef& ref) const;
    std::unique_ptr<Window> makeWindow(const WindowDesc& desc);
    void placeWindow(Window& w, int startPosition);
    void dispatch(const std::string& window, const std::string& unit, Event event, EventArgs args = {});
    void collectDestroyed();
    bool canTakeInput(const UnitRef& ref) const;
    // The window that blocks all others, when one exists (also while it is being made).
    const Window* blockingWindow() const;
    bool blockedByAnother(const std::string& window) const;
    // Puts the open windows in their layers and tells the view.
    void restack();
    void restartTimer(Window& w, Unit& u);
    void writeWindowProperty(Window& w, Role role, const PropertyValue& value);
    void writeUnitProperty(Window& w, Unit& u, Role role, const PropertyValue& value);
    void setChecked(Window& w, Unit& u);
    void setMusic(Window& w, ByteSet music);

    Platform platform_;
    HandlerRegistry& handlers_;
    std::map<std::string, const WindowDesc*> descriptions_;
    std::map<std::string, std::unique_ptr<Window>> windows_;
    std::vector<std::unique_ptr<Window>> destroyed_;
    std::vector<std::string> stacking_;  // open windows, topmost first
    std::string startWindow_;
    bool startWindowEnded_ = false;
    int dispatchDepth_ = 0;
};

}  // namespace velnor
