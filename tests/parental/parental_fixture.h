#pragma once
// The whole program on the headless backend with a settings file of the test's choosing.
#include <string>

#include "tests/support/test_program.h"

namespace velnor::testing {

// The installed settings file: the default password in plain text, as the installer writes it.
inline constexpr const char* kInstalledSettings = "[家长密码]\r\n密码=958274\r\n";

class ParentalProgram : public TestProgram {
public:
    // Writes fne\peizi.ini with exactly these bytes.
    void writeSettings(const std::string& bytes);
    // The settings file's bytes; "" when there is none.
    std::string settingsBytes() const;
    std::string settingsPath() const;
    Text storedPassword() const;
    Text storedLimit() const;

    // MainWindow's panel and boxes, as a parent uses them.
    void openPanel();
    void typeInto(const std::string& unit, const Text& text);  // replaces the box's content
    Text box(const std::string& unit) const;
    bool panelShown() const;
    // The texts of the message boxes shown from `first` on.
    std::vector<Text> messagesFrom(std::size_t first) const;
};

}  // namespace velnor::testing
