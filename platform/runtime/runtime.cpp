/*
 * Implements the runtime's window lifecycle, property store, event delivery and input gating.
 * loadWindow builds a live Window from a registered description through makeWindow. It then starts
 * the window's movies, timers and music, dispatches `created`, and only afterwards marks the
 * window open and restacks it. Every handler call runs inside a dispatchDepth_ count.
 * destroyWindow moves the window from windows_ into destroyed_, and collectDestroyed frees it only
 * when that count is back at zero, so handlers may end their own window. Property reads and writes
 * switch on the role for a window or a unit and report each change to the view, and each user
 * input is first checked by canTakeInput.
 */
#include "platform/runtime/runtime.h"

#include <algorithm>
#include <utility>

namespace velnor {
namespace {

template <typename T>
T valueAs(const PropertyValue& value) {
    // Returns the held alternative when it matches; int and bool convert into each other; any
    // other mismatch gives a value-initialised T, so reading a Text caption as int gives 0 and
    // reading an int as Text gives "".
    if (const T* v = std::get_if<T>(&value)) return *v;
    if constexpr (std::is_same_v<T, int>) {
        if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (const int* i = std::get_if<int>(&value)) return *i != 0;
    }
    return T{};
}

// GBK lead bytes lie in 0x81..0xFE; such a byte and the byte after it form one character.
bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Characters of a GBK text: a lead byte and its trail byte count as one.
int gbkCharacterCount(const Text& text) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i, ++count) {
        // A lead byte in the last position has no trail byte and counts as a character on its own:
        // "a", lead, trail gives 2.
        if (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
    }
    return count;
}

// The window's layer in the stacking: higher layers lie above lower ones.
int layerOf(const Window& w) {
    // restack sorts on this value in descending order, so a blocking window lies above
    // always-on-top ones, which lie above the rest.
    if (w.desc->blocksOtherWindows) return 2;
    return w.alwaysOnTop ? 1 : 0;
}

}  // namespace

// The handler registry is held by reference and must outlive the runtime.
Runtime::Runtime(Platform platform, HandlerRegistry& handlers) : platform_(platform), handlers_(handlers) {}

Runtime::~Runtime() {
    // Stop timers, music and movies before the backend that runs them goes away.
    for (auto& [name, w] : windows_) {
        for (auto& u : w->units) {
            u->timer.reset();
            u->movie.reset();
        }
        w->musicTrack.reset();
    }
}

// Only the pointer is kept; a second description with the same name replaces the first.
void Runtime::addDescription(const WindowDesc& desc) { descriptions_[desc.name] = &desc; }

const WindowDesc* Runtime::description(const std::string& window) const {
    auto it = descriptions_.find(window);
    return it == descriptions_.end() ? nullptr : it->second;
}

// --- Windows ---------------------------------------------------------------------------

std::unique_ptr<Window> Runtime::makeWindow(const WindowDesc& desc) {
    // The live values are copied out of the description, so later property writes never change the
    // description itself.
    auto w = std::make_unique<Window>();
    w->desc = &desc;
    w->rect = desc.rect;
    w->caption = desc.caption;
    w->borderStyle = desc.borderStyle;
    w->startPosition = desc.startPosition;
    w->alwaysOnTop = desc.alwaysOnTop;
    for (size_t i = 0; i < desc.units.size(); ++i) {
        const UnitDesc& d = desc.units[i];
        auto u = std::make_unique<Unit>();
        u->desc = &d;
        u->index = static_cast<int>(i);
        u->rect = d.rect;
        // Timers are never visible, whatever the description says.
        u->visible = d.kind == UnitKind::Timer ? false : d.visible;
        u->caption = d.caption;
        u->content = d.content;
        u->interval = d.interval;
        // The upper bound is raised to at least the minimum so the clamp range is never inverted:
        // minimum 10, maximum 5, position 3 gives 10.
        u->position = std::clamp(d.position, d.minimum, std::max(d.minimum, d.maximum));
        u->items = d.items;
        // A stored selection outside the item list becomes -1, no selection.
        u->selection = (d.selection >= 0 && d.selection < static_cast<int>(d.items.size())) ? d.selection : -1;
        u->target = d.target;
        // With a duplicate unit name the later unit wins the lookup.
        w->unitIndex[d.name] = u->index;
        w->units.push_back(std::move(u));
    }
    // A second pass is needed because a unit's container may come after it in the description.
    for (auto& u : w->units) {
        const std::string& c = u->desc->container;
        auto it = c.empty() ? w->unitIndex.end() : w->unitIndex.find(c);
        // An empty or unknown container name gives -1, the window itself.
        u->container = it == w->unitIndex.end() ? -1 : it->second;
        // Each container keeps its units front-first in description order; raiseUnit moves one to
        // the front.
        w->stacking[u->container].push_back(u->index);
    }
    return w;
}

void Runtime::placeWindow(Window& w, int startPosition) {
    // Position 1 centres on the screen and 3 fills it; other values keep the description's
    // rectangle. A 400-wide window on a 1024-wide screen gets left (1024-400)/2 = 312.
    if (startPosition == 1) {
        Size screen = platform_.desktop.screenSize();
        w.rect.left = (screen.width - w.rect.width) / 2;
        w.rect.top = (screen.height - w.rect.height) / 2;
    } else if (startPosition == 3) {
        Size screen = platform_.desktop.screenSize();
        w.rect = {0, 0, screen.width, screen.height};
    }
}

bool Runtime::loadWindow(const std::string& name) {
    const WindowDesc* desc = description(name);
    // The window enters windows_ before `created` runs, so a handler that loads the same window
    // again gets false.
    if (!desc || windows_.count(name)) return false;
    // Inserted before any handler runs, so `created` can already read and write its properties
    // through liveWindow.
    Window& w = *(windows_[name] = makeWindow(*desc));
    placeWindow(w, w.startPosition);
    platform_.view.windowMade(w);
    for (auto& u : w.units) {
        if (u->kind() == UnitKind::Movie) {
            u->movie = platform_.movies.createMovie(w, *u);
            if (u->movie) {
                UnitRef ref{name, u->name()};
                // Names are captured instead of pointers; after the window ends, doubleClick finds
                // nothing and delivers nothing.
                u->movie->onDoubleClicked([this, ref] { doubleClick(ref); });
            }
        }
        // A timer with interval 0 stays stopped until its Interval is written.
        if (u->kind() == UnitKind::Timer && u->interval > 0) restartTimer(w, *u);
    }
    if (!desc->music.empty()) setMusic(w, platform_.resources.load(desc->music));

    // While `created` runs the window is not Open and not in stacking_, so canTakeInput refuses
    // input to it.
    dispatch(name, {}, Event::Created);

    // Looked up again because the handler may have destroyed the window, which frees it once
    // dispatch returns and leaves w dangling.
    Window* made = liveWindow(name);
    if (!made) return true;  // its own `created` handler ended it
    made->state = WindowState::Open;
    // The front is the top; restack's stable sort keeps this window first within its layer.
    stacking_.insert(stacking_.begin(), name);
    platform_.view.windowShown(*made);
    restack();
    return true;
}

bool Runtime::loadStartWindow(const std::string& window) {
    // Set before loading so that a `created` handler that destroys the window already marks the
    // start window as ended.
    startWindow_ = window;
    startWindowEnded_ = false;
    return loadWindow(window);
}

bool Runtime::isWindowCreated(const std::string& window) const { return liveWindow(window) != nullptr; }

void Runtime::destroyWindow(const std::string& name, bool /*flag*/) {
    auto it = windows_.find(name);
    if (it == windows_.end()) return;
    // Removed from the map first so every lookup made during the teardown below already misses.
    std::unique_ptr<Window> w = std::move(it->second);
    windows_.erase(it);
    stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), name), stacking_.end());
    w->state = WindowState::Destroyed;
    for (auto& u : w->units) {
        u->timer.reset();
        if (u->movie) {
            u->movie->stop();
            u->movie->setVisible(false);
        }
    }
    w->musicTrack.reset();
    platform_.view.windowDestroyed(*w);
    // Kept alive until no handler runs, so references held by a running handler stay valid.
    destroyed_.push_back(std::move(w));
    if (name == startWindow_) {
        startWindowEnded_ = true;
        // Woken so the loop checks its stop condition again.
        platform_.loop.wake();
    }
    // Outside any handler the window is freed at once.
    if (dispatchDepth_ == 0) collectDestroyed();
}

void Runtime::collectDestroyed() {
    // Moved out first: a movie or widget freed here may post events, never re-enter.
    auto doomed = std::move(destroyed_);
    // A moved-from vector has an unspecified state; clearing it leaves destroyed_ empty for later
    // calls.
    destroyed_.clear();
    doomed.clear();
}

void Runtime::runMessageLoop() {
    // Returns at once when no start window was loaded or it already ended during its own
    // `created`.
    if (startWindowEnded_ || startWindow_.empty()) return;
    platform_.loop.run([this] { return startWindowEnded_; });
}

Window* Runtime::liveWindow(const std::string& name) {
    auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second.get();
}

const Window* Runtime::liveWindow(const std::string& name) const {
    auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second.get();
}

Unit* Runtime::liveUnit(const UnitRef& ref) {
    Window* w = liveWindow(ref.window);
    return w ? w->find(ref.unit) : nullptr;
}

const Unit* Runtime::liveUnit(const UnitRef& ref) const {
    const Window* w = liveWindow(ref.window);
    return w ? w->find(ref.unit) : nullptr;
}

const Window* Runtime::window(const std::string& name) const { return liveWindow(name); }

void Runtime::restack() {
    // Stable, so order within a layer is kept: [A normal, B always-on-top] becomes [B, A].
    std::stable_sort(stacking_.begin(), stacking_.end(), [this](const std::string& a, const std::string& b) {
        return layerOf(*liveWindow(a)) > layerOf(*liveWindow(b));
    });
    std::vector<const Window*> topFirst;
    for (const std::string& name : stacking_) topFirst.push_back(liveWindow(name));
    platform_.view.windowsRestacked(topFirst);
}

const Window* Runtime::blockingWindow() const {
    // Takes the first in name order and includes a window still being made.
    for (const auto& [name, w] : windows_)
        if (w->desc->blocksOtherWindows) return w.get();
    return nullptr;
}

bool Runtime::blockedByAnother(const std::string& window) const {
    const Window* blocking = blockingWindow();
    // The blocking window itself is not blocked.
    return blocking && blocking->name() != window;
}

std::vector<const Window*> Runtime::openWindows() const {
    std::vector<const Window*> result;
    // In name order, and including windows still being made, unlike windowsTopFirst.
    for (auto& [name, w] : windows_) result.push_back(w.get());
    return result;
}

// --- Events ----------------------------------------------------------------------------

void Runtime::dispatch(const std::string& windowName, const std::string& unitName, Event event, EventArgs args) {
    const Window* w = liveWindow(windowName);
    if (!w) return;
    // An empty unit name selects the window's own bindings.
    const HandlerBindings* bindings = &w->desc->handlers;
    if (!unitName.empty()) {
        const Unit* u = w->find(unitName);
        if (!u) return;
        bindings = &u->desc->handlers;
    }
    auto it = bindings->find(event);
    if (it == bindings->end()) return;
    // The source is always set here, overriding any source the caller put in args.
    args.source = {windowName, unitName};
    // Handlers run at a depth above zero, so a window they destroy is freed only after the
    // outermost handler has returned.
    ++dispatchDepth_;
    handlers_.call(it->second, args);
    --dispatchDepth_;
    if (dispatchDepth_ == 0) collectDestroyed();
}

void Runtime::post(std::function<void()> task) {
    // The task runs later on the loop as an event of its own, with the same deferred freeing as
    // dispatch.
    platform_.loop.post([this, task = std::move(task)] {
        ++dispatchDepth_;
        task();
        --dispatchDepth_;
        if (dispatchDepth_ == 0) collectDestroyed();
    });
}

void Runtime::restartTimer(Window& w, Unit& u) {
    // The old timer is stopped first so at most one runs; an interval of 0 leaves none running.
    u.timer.reset();
    if (u.interval <= 0) return;
    UnitRef ref{w.name(), u.name()};
    // Captures names, so a tick after the window has ended finds nothing to deliver to.
    u.timer = platform_.loop.startTimer(u.interval, [this, ref] { dispatch(ref.window, ref.unit, Event::Tick); });
}

void Runtime::setMusic(Window& w, ByteSet music) {
    // The previous track stops before it is replaced; empty music leaves the window silent.
    w.musicTrack.reset();
    w.music = std::move(music);
    if (!w.music.empty()) w.musicTrack = platform_.music.play(w.music);
}

// --- Properties ------------------------------------------------------------------------

PropertyValue Runtime::readProperty(const UnitRef& ref, Role role) const {
    const Window* w = liveWindow(ref.window);
    // The int 0 is what readText and readBytes then turn into an empty value through valueAs.
    if (!w) return 0;
    if (ref.unit.empty()) {
        switch (role) {
            case Role::Left: return w->rect.left;
            case Role::Top: return w->rect.top;
            case Role::Width: return w->rect.width;
            case Role::Height: return w->rect.height;
            case Role::Visible: return w->visible;
            case Role::Disabled: return w->disabled;
            case Role::Caption: return w->caption;
            case Role::BorderStyle: return w->borderStyle;
            case Role::BackgroundMusic: return w->music;
            case Role::StartPosition: return w->startPosition;
            case Role::AlwaysOnTop: return w->alwaysOnTop;
            // Roles that only units have read as 0 on a window.
            default: return 0;
        }
    }
    const Unit* u = w->find(ref.unit);
    if (!u) return 0;
    switch (role) {
        case Role::Left: return u->rect.left;
        case Role::Top: return u->rect.top;
        case Role::Width: return u->rect.width;
        case Role::Height: return u->rect.height;
        case Role::Visible: return u->visible;
        case Role::Disabled: return u->disabled;
        case Role::Caption: return u->caption;
        case Role::Content: return u->content;
        case Role::Interval: return u->interval;
        case Role::Position: return u->position;
        case Role::Checked: return u->checked;
        case Role::CurrentSelection: return u->selection;
        case Role::TargetAddress: return u->target;
        case Role::LinkOption: return u->linkOption;
        default: return 0;
    }
}

// readBool of an int property tests it against zero, and readInt of a bool gives 0 or 1.
int Runtime::readInt(const UnitRef& ref, Role role) const { return valueAs<int>(readProperty(ref, role)); }
bool Runtime::readBool(const UnitRef& ref, Role role) const { return valueAs<bool>(readProperty(ref, role)); }
Text Runtime::readText(const UnitRef& ref, Role role) const { return valueAs<Text>(readProperty(ref, role)); }
ByteSet Runtime::readBytes(const UnitRef& ref, Role role) const { return valueAs<ByteSet>(readProperty(ref, role)); }

void Runtime::writeProperty(const UnitRef& ref, Role role, const PropertyValue& value) {
    Window* w = liveWindow(ref.window);
    if (!w) return;
    if (ref.unit.empty()) {
        writeWindowProperty(*w, role, value);
        return;
    }
    if (Unit* u = w->find(ref.unit)) writeUnitProperty(*w, *u, role, value);
}

void Runtime::writeWindowProperty(Window& w, Role role, const PropertyValue& value) {
    switch (role) {
        case Role::Left: w.rect.left = valueAs<int>(value); break;
        case Role::Top: w.rect.top = valueAs<int>(value); break;
        // Negative widths and heights are stored as 0.
        case Role::Width: w.rect.width = std::max(0, valueAs<int>(value)); break;
        case Role::Height: w.rect.height = std::max(0, valueAs<int>(value)); break;
        case Role::Visible: w.visible = valueAs<bool>(value); break;
        case Role::Disabled: w.disabled = valueAs<bool>(value); break;
        case Role::Caption: w.caption = valueAs<Text>(value); break;
        case Role::BorderStyle: w.borderStyle = valueAs<int>(value); break;
        case Role::AlwaysOnTop: w.alwaysOnTop = valueAs<bool>(value); break;
        case Role::StartPosition:
            w.startPosition = valueAs<int>(value);
            // Only positions 1 and 3 move the window; other values leave the rectangle.
            placeWindow(w, w.startPosition);
            // The placement moves the window: tell the view about the rectangle too.
            platform_.view.propertyChanged(w, nullptr, Role::Left);
            break;
        case Role::BackgroundMusic: setMusic(w, valueAs<ByteSet>(value)); break;
        // Unknown roles return without notifying the view.
        default: return;
    }
    platform_.view.propertyChanged(w, nullptr, role);
    // A window that shows again or changes its layer takes its place among the others.
    if ((role == Role::Visible || role == Role::AlwaysOnTop) && w.state == WindowState::Open) restack();
}

// Unchecks the other radio buttons with the same container and notifies the view for each; the
// caller notifies for u itself.
void Runtime::setChecked(Window& w, Unit& u) {
    for (auto& other : w.units) {
        if (other.get() != &u && other->kind() == UnitKind::RadioButton && other->container == u.container &&
            other->checked) {
            other->checked = false;
            platform_.view.propertyChanged(w, other.get(), Role::Checked);
        }
    }
    u.checked = true;
}

void Runtime::writeUnitProperty(Window& w, Unit& u, Role role, const PropertyValue& value) {
    switch (role) {
        case Role::Left: u.rect.left = valueAs<int>(value); break;
        case Role::Top: u.rect.top = valueAs<int>(value); break;
        case Role::Width: u.rect.width = std::max(0, valueAs<int>(value)); break;
        case Role::Height: u.rect.height = std::max(0, valueAs<int>(value)); break;
        case Role::Visible:
            if (u.kind() == UnitKind::Timer) return;  // never drawn
            u.visible = valueAs<bool>(value);
            break;
        case Role::Disabled: u.disabled = valueAs<bool>(value); break;
        case Role::Caption: u.caption = valueAs<Text>(value); break;
        case Role::Content: u.content = valueAs<Text>(value); break;
        case Role::Interval:
            // Interval applies to timers only; other units ignore the write and send no
            // notification.
            if (u.kind() != UnitKind::Timer) return;
            u.interval = std::max(0, valueAs<int>(value));
            restartTimer(w, u);
            break;
        case Role::Position: {
            // Same range rule as makeWindow: minimum 0, maximum 100 and a write of 150 gives 100.
            int low = u.desc->minimum;
            int high = std::max(low, u.desc->maximum);
            u.position = std::clamp(valueAs<int>(value), low, high);
            break;
        }
        case Role::Checked:
            // Unchecking touches only this button; the rest of the group keeps its state.
            if (valueAs<bool>(value)) setChecked(w, u);
            else u.checked = false;
            break;
        // Returns because selectListItem sends its own notification; for a non-list unit nothing
        // happens.
        case Role::CurrentSelection: selectListItem({w.name(), u.name()}, valueAs<int>(value)); return;
        case Role::TargetAddress: u.target = valueAs<Text>(value); break;
        case Role::LinkOption: u.linkOption = valueAs<int>(value); break;
        default: return;
    }
    platform_.view.propertyChanged(w, &u, role);
}

void Runtime::raiseUnit(const UnitRef& ref, int /*how*/) {
    Window* w = liveWindow(ref.window);
    Unit* u = w ? w->find(ref.unit) : nullptr;
    if (!u) return;
    // Moves the unit to the front of its container's order; the second argument is not used.
    auto& order = w->stacking[u->container];
    order.erase(std::remove(order.begin(), order.end(), u->index), order.end());
    order.insert(order.begin(), u->index);
    platform_.view.unitRaised(*w, *u);
}

void Runtime::setTrayIcon(const std::string& window, const ByteSet& iconFile) {
    // Nothing happens for a window that does not exist.
    if (Window* w = liveWindow(window)) platform_.view.iconChanged(*w, iconFile);
}

// --- Lists -----------------------------------------------------------------------------

int Runtime::listItemCount(const UnitRef& list) const {
    const Unit* u = liveUnit(list);
    return u ? static_cast<int>(u->items.size()) : 0;
}

Text Runtime::listItemText(const UnitRef& list, int index) const {
    const Unit* u = liveUnit(list);
    if (!u || index < 0 || index >= static_cast<int>(u->items.size())) return {};
    return u->items[static_cast<size_t>(index)];
}

void Runtime::selectListItem(const UnitRef& list, int index) {
    Window* w = liveWindow(list.window);
    Unit* u = w ? w->find(list.unit) : nullptr;
    if (!u || u->kind() != UnitKind::ListBox) return;
    // With three items, index 3 or -2 clears the selection to -1.
    u->selection = (index >= 0 && index < static_cast<int>(u->items.size())) ? index : -1;
    platform_.view.propertyChanged(*w, u, Role::CurrentSelection);
}

void Runtime::addListItem(const UnitRef& list, const Text& text) { addListItems(list, {text}); }

void Runtime::addListItems(const UnitRef& list, std::vector<Text> texts) {
    Window* w = liveWindow(list.window);
    Unit* u = w ? w->find(list.unit) : nullptr;
    // An empty batch sends no notification.
    if (!u || u->kind() != UnitKind::ListBox || texts.empty()) return;
    if (u->items.empty()) {
        u->items = std::move(texts);  // the usual case, a list filled anew: no copy at all
    } else {
        u->items.insert(u->items.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    }
    platform_.view.listItemsChanged(*w, *u);
}

// --- Other services --------------------------------------------------------------------

void Runtime::openHyperlink(const UnitRef& link) {
    const Unit* u = liveUnit(link);
    // A link with an empty target opens nothing.
    if (u && !u->target.empty()) platform_.desktop.openUrl(u->target);
}

int Runtime::messageBox(const Text& text, int flags) { return platform_.dialogs.messageBox(text, flags); }
int Runtime::screenWidth() { return platform_.desktop.screenSize().width; }
int Runtime::screenHeight() { return platform_.desktop.screenSize().height; }
std::uint32_t Runtime::tickCount() { return platform_.loop.tickCount(); }
ByteSet Runtime::resource(const std::string& name) { return platform_.resources.load(name); }

MovieControl* Runtime::movie(const UnitRef& ref) {
    Unit* u = liveUnit(ref);
    return u ? u->movie.get() : nullptr;
}

// --- Input -----------------------------------------------------------------------------

bool Runtime::canTakeInput(const UnitRef& ref) const {
    const Window* w = liveWindow(ref.window);
    // Input needs an open, visible, enabled window that no other window blocks.
    if (!w || w->state != WindowState::Open || !w->visible || w->disabled || blockedByAnother(ref.window)) return false;
    if (ref.unit.empty()) return true;
    const Unit* u = w->find(ref.unit);
    return u && w->takesInput(*u);
}

bool Runtime::click(const UnitRef& ref) {
    if (!canTakeInput(ref)) return false;
    Window* w = liveWindow(ref.window);
    Unit* u = w->find(ref.unit);
    switch (u->kind()) {
        case UnitKind::RadioButton:
            // Checked before `clicked` runs, so the handler reads the new state.
            setChecked(*w, *u);
            platform_.view.propertyChanged(*w, u, Role::Checked);
            [[fallthrough]];
        case UnitKind::Button:
        case UnitKind::GraphicButton:
            dispatch(ref.window, ref.unit, Event::Clicked);
            return true;
        case UnitKind::Hyperlink:
            // The `leftButtonDown` handler has run when the button went down; the target it
            // wrote is the one opened, unless it ended the link's window.
            openHyperlink(ref);
            return true;
        // Other unit kinds accept the click without any event.
        default:
            return true;
    }
}

bool Runtime::leftButtonDown(const UnitRef& ref) {
    if (!canTakeInput(ref)) return false;
    dispatch(ref.window, ref.unit, Event::LeftButtonDown);
    return true;
}

bool Runtime::doubleClick(const UnitRef& ref) {
    if (!canTakeInput(ref)) return false;
    dispatch(ref.window, ref.unit, Event::DoubleClicked);
    return true;
}

bool Runtime::typeText(const UnitRef& edit, const Text& typed) {
    if (!canTakeInput(edit)) return false;
    Unit* u = liveUnit(edit);
    // Only edit boxes that are not read-only take typed text.
    if (u->kind() != UnitKind::EditBox || u->desc->editMode == EditMode::ReadOnly) return false;
    // Works on a copy, and userEditedContent then stores the result and notifies the view.
    Text content = u->content;
    for (size_t i = 0; i < typed.size(); ++i) {
        // A lead byte followed by another byte is taken as one two-byte character.
        size_t length = (isLeadByte(static_cast<unsigned char>(typed[i])) && i + 1 < typed.size()) ? 2 : 1;
        Text character = typed.substr(i, length);
        i += length - 1;
        // Integer mode keeps ASCII digits only, so every two-byte character is dropped.
        if (u->desc->editMode == EditMode::Integer && !(character.size() == 1 && character[0] >= '0' && character[0] <= '9'))
            continue;
        // The limit counts GBK characters, not bytes: maxLength 3, content "ab", typed "cd" gives
        // "abc".
        if (u->desc->maxLength > 0 && gbkCharacterCount(content) >= u->desc->maxLength) break;
        content += character;
    }
    return userEditedContent(edit, content);
}

bool Runtime::userEditedContent(const UnitRef& edit, const Text& content) {
    if (!canTakeInput(edit)) return false;
    Window* w = liveWindow(edit.window);
    Unit* u = w->find(edit.unit);
    if (u->kind() != UnitKind::EditBox) return false;
    u->content = content;
    platform_.view.propertyChanged(*w, u, Role::Content);
    return true;
}

bool Runtime::userSelectedItem(const UnitRef& list, int index) {
    // Out-of-range indexes are refused here instead of clearing the selection, as selectListItem
    // would.
    if (!canTakeInput(list) || index < 0 || index >= listItemCount(list)) return false;
    selectListItem(list, index);
    return true;
}

bool Runtime::doubleClickItem(const UnitRef& list, int index) {
    if (!userSelectedItem(list, index)) return false;
    // Delivered after the selection changes, so the handler reads the item as the current
    // selection.
    dispatch(list.window, list.unit, Event::ItemDoubleClicked);
    return true;
}

void Runtime::activate(const std::string& name) {
    Window* w = liveWindow(name);
    // `firstActivated` is raised at most once in a window's life and never while it is still being
    // made.
    if (!w || w->state != WindowState::Open || w->activatedOnce) return;
    w->activatedOnce = true;
    dispatch(name, {}, Event::FirstActivated);
}

void Runtime::requestClose(const std::string& name) {
    const Window* w = liveWindow(name);
    if (!w || w->desc->ignoresCloseRequests || blockedByAnother(name)) return;
    // Depth is raised so that neither this destroyWindow nor one made inside `mayClose` frees the
    // window before both steps are done.
    ++dispatchDepth_;
    dispatch(name, {}, Event::MayClose);
    destroyWindow(name);  // nothing when the handler has ended the window already
    --dispatchDepth_;
    if (dispatchDepth_ == 0) collectDestroyed();
}

}  // namespace velnor
