#pragma once
// Helpers that let a test read like a user: click(MainWindow, "退出"), answerNext(1),
// advance(10ms). Every action goes through the runtime's input operations, so a hidden or
// disabled unit takes no click, exactly as on a desktop.
#include <string>
// Not <chrono>: its C++20 I/O part holds a literal with no GBK form, which the GBK
// execution character set rejects; <thread> brings the durations and their literals.
#include <thread>

#include "platform/headless/headless_backend.h"
#include "platform/runtime/runtime.h"

namespace velnor {

class Scenario {
public:
    Scenario(HeadlessBackend& backend, Runtime& runtime) : backend_(backend), runtime_(runtime) {}

    // Mouse down then click, as a real click arrives; then the events it caused.
    bool click(const std::string& window, const std::string& unit);
    bool doubleClick(const std::string& window, const std::string& unit);
    bool type(const std::string& window, const std::string& unit, const Text& typed);
    bool selectItem(const std::string& window, const std::string& list, int index);
    bool doubleClickItem(const std::string& window, const std::string& list, int index);
    void close(const std::string& window);
    void activate(const std::string& window);

    void answerNext(int button) { backend_.answerNext(button); }
    void advance(std::chrono::milliseconds ms);
    // Delivers the events waiting now (activations, posted events).
    void settle() { backend_.loop().runPending(); }

    bool isOpen(const std::string& window) const { return runtime_.isWindowCreated(window); }
    int readInt(const std::string& window, const std::string& unit, Role role) const {
        return runtime_.readInt({window, unit}, role);
    }
    bool readBool(const std::string& window, const std::string& unit, Role role) const {
        return runtime_.readBool({window, unit}, role);
    }
    Text readText(const std::string& window, const std::string& unit, Role role) const {
        return runtime_.readText({window, unit}, role);
    }

    HeadlessBackend& backend() { return backend_; }
    Runtime& runtime() { return runtime_; }

private:
    HeadlessBackend& backend_;
    Runtime& runtime_;
};

}  // namespace velnor
