#pragma once
// The headless backend: draws nothing, runs on a virtual clock, answers message boxes from
// a script and records everything a user would have seen or heard (message boxes, opened
// pages, music, activations). All behaviour tests of the system run on it.
#include <deque>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/virtual_loop.h"
#include "platform/runtime/folder_resources.h"
#include "platform/runtime/ports.h"
#include "platform/runtime/runtime.h"

namespace velnor {

struct ShownMessage {
    Text text;
    int flags = 0;
    int answer = 0;
};

class HeadlessBackend : public View, public Dialogs, public Desktop, public Music, public MovieFactory {
public:
    explicit HeadlessBackend(std::string artFolder = {});
    ~HeadlessBackend() override;

    Platform platform();
    // The runtime whose windows this backend shows; activation events go to it.
    void attach(Runtime* runtime) { runtime_ = runtime; }

    VirtualLoop& loop() { return loop_; }

    // Message boxes: answers are taken from the script in order; with none left, OK (0).
    void answerNext(int button) { answers_.push_back(button); }
    const std::vector<ShownMessage>& messages() const { return messages_; }
    // Called while each message box is open, before it is answered (tests look at the
    // windows as the user sees them behind the box).
    void whileMessageShows(std::function<void(const Text&)> observer) { messageObserver_ = std::move(observer); }

    void setScreenSize(Size size) { screen_ = size; }
    const std::vector<Text>& openedUrls() const { return openedUrls_; }

    // Music: how many times a tune was started and how many play now.
    int musicStarts() const { return musicStarts_; }
    int musicPlaying() const { return musicPlaying_; }

    // How many property changes reached the screen for a unit (unit "" for the window).
    int redraws(const std::string& window, const std::string& unit, Role role) const;

    // The file-system path of every file a movie area read, in order (what a lesson
    // start really opened, after the path rule).
    const std::vector<std::string>& movieFilesRead() const { return movieFilesRead_; }

    // Icons handed to windows by setTrayIcon.
    const ByteSet& lastIcon() const { return lastIcon_; }

    // View
    void windowMade(const Window&) override {}
    void windowShown(const Window& w) override;
    void windowDestroyed(const Window&) override {}
    void propertyChanged(const Window& w, const Unit* unit, Role role) override;
    void unitRaised(const Window&, const Unit&) override {}
    // The stacking and the blocking of input are the runtime's model (windowsTopFirst).
    void windowsRestacked(const std::vector<const Window*>&) override {}
    void listItemsChanged(const Window&, const Unit&) override {}
    void iconChanged(const Window&, const ByteSet& icon) override { lastIcon_ = icon; }
    // Dialogs
    int messageBox(const Text& text, int flags) override;
    // Desktop
    Size screenSize() override { return screen_; }
    void openUrl(const Text& address) override { openedUrls_.push_back(address); }
    // Music
    std::unique_ptr<MusicTrack> play(const ByteSet& midiFile) override;
    // MovieFactory: a timeline that plays SWF files on the virtual clock
    std::unique_ptr<MovieControl> createMovie(const Window&, const Unit&) override;

private:
    class Track;
    VirtualLoop loop_;
    FolderResources resources_;
    Runtime* runtime_ = nullptr;
    std::deque<int> answers_;
    std::vector<ShownMessage> messages_;
    std::function<void(const Text&)> messageObserver_;
    std::map<std::tuple<std::string, std::string, Role>, int> redraws_;
    Size screen_{1366, 768};
    std::vector<Text> openedUrls_;
    int musicStarts_ = 0;
    int musicPlaying_ = 0;
    ByteSet lastIcon_;
    std::vector<std::string> movieFilesRead_;
};

}  // namespace velnor
