/*
 * Gives panel tests a program whose settings file they control, plus helpers that act on
 * MainWindow's parental panel the way a parent would. The file sits at fne/peizi.ini under
 * folder(). It is written whole and read back as raw bytes. The stored password and limit come
 * through readStoredPassword and readStudyTimeLimit. Box reads and edits go through rt. The
 * message helpers slice backend.messages(), so tests count what was shown before a step and then
 * read only what came after.
 */
#include "tests/parental/parental_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/window_descriptions.h"
#include "parental/settings_file.h"

namespace velnor::testing {

std::string ParentalProgram::settingsPath() const { return (folder() / "fne" / "peizi.ini").string(); }

void ParentalProgram::writeSettings(const std::string& bytes) {
    // The fne folder must exist before the stream opens, or the write silently does nothing; trunc
    // drops any previous content.
    std::filesystem::create_directories(folder() / "fne");
    std::ofstream out(settingsPath(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ParentalProgram::settingsBytes() const {
    // A missing file leaves the stream unopened and nothing is copied, so the result is the empty
    // string.
    std::ifstream in(settingsPath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Text ParentalProgram::storedPassword() const { return readStoredPassword(); }
Text ParentalProgram::storedLimit() const { return readStudyTimeLimit(); }

void ParentalProgram::openPanel() {
    // 家长管理 toggles the panel, so clicking while it is already shown would hide it again.
    if (!panelShown()) user.click(forms::kMainWindow, "家长管理");
}

void ParentalProgram::typeInto(const std::string& unit, const Text& text) {
    rt.userEditedContent({forms::kMainWindow, unit}, text);
}

Text ParentalProgram::box(const std::string& unit) const { return rt.readText({forms::kMainWindow, unit}, Role::Content); }

bool ParentalProgram::panelShown() const { return rt.readBool({forms::kMainWindow, "家长分组框1"}, Role::Visible); }

// A first index at or past the number of messages gives an empty list; tests pass the count taken
// before a step.
std::vector<Text> ParentalProgram::messagesFrom(std::size_t first) const {
    std::vector<Text> texts;
    const auto& shown = backend.messages();
    for (std::size_t i = first; i < shown.size(); ++i) texts.push_back(shown[i].text);
    return texts;
}

}  // namespace velnor::testing
