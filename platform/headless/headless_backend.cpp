/*
 * Implements the platform interfaces with no drawing for tests. It answers message boxes from a
 * queue and counts redraws per window, unit and role. It records started music, opened URLs and
 * the movie files read. Window activations are posted to the VirtualLoop and reach the attached
 * runtime only when the test lets the loop run.
 */
#include "platform/headless/headless_backend.h"

#include <fstream>
#include <iterator>

#include "platform/files/native_path.h"
#include "platform/movie/timeline_movie.h"

namespace velnor {

// Keeps musicPlaying_ equal to the number of live tracks: creation adds one and destruction takes
// it back.
class HeadlessBackend::Track : public MusicTrack {
public:
    explicit Track(int& playing) : playing_(playing) { ++playing_; }
    ~Track() override { --playing_; }

private:
    int& playing_;
};

HeadlessBackend::HeadlessBackend(std::string artFolder) : resources_(std::move(artFolder)) {}
HeadlessBackend::~HeadlessBackend() = default;

Platform HeadlessBackend::platform() { return Platform{*this, loop_, *this, *this, *this, *this, resources_}; }

void HeadlessBackend::windowShown(const Window& w) {
    // A shown window becomes the active one; the activation arrives from the loop, after
    // the opening call has returned, as it does on a desktop.
    if (!runtime_) return;
    // The name is copied into the posted task so that it does not depend on the Window object when
    // the task later runs.
    std::string name = w.name();
    loop_.post([this, name] { runtime_->activate(name); });
}

int HeadlessBackend::messageBox(const Text& text, int flags) {
    // With no scripted answer left the box returns 0; the observer runs before the message is
    // recorded.
    int answer = 0;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    if (messageObserver_) messageObserver_(text);
    messages_.push_back({text, flags, answer});
    return answer;
}

void HeadlessBackend::propertyChanged(const Window& w, const Unit* unit, Role role) {
    // A window-level change is counted under the unit name "".
    ++redraws_[{w.name(), unit ? unit->name() : std::string(), role}];
}

int HeadlessBackend::redraws(const std::string& window, const std::string& unit, Role role) const {
    auto it = redraws_.find({window, unit, role});
    return it == redraws_.end() ? 0 : it->second;
}

std::unique_ptr<MusicTrack> HeadlessBackend::play(const ByteSet&) {
    ++musicStarts_;
    return std::make_unique<Track>(musicPlaying_);
}

std::unique_ptr<MovieControl> HeadlessBackend::createMovie(const Window&, const Unit&) {
    auto clock = [this] { return loop_.nowMs(); };
    auto loader = [this](const Text& pathOrAddress) -> std::optional<ByteSet> {
        const std::string path = nativePath(pathOrAddress);
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        // A path is recorded only when the file opened; a missing file leaves the list unchanged.
        movieFilesRead_.push_back(path);
        return ByteSet(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    return std::make_unique<TimelineMovie>(clock, loader);
}

}  // namespace velnor
