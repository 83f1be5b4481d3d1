// A settings write that fails is told as a failure: the boxes and the panel stay as they
// were and the settings file keeps its previous content, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "forms/window_descriptions.h"
#include "tests/parental/parental_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unprivileged_user.h"

namespace velnor::testing {
namespace {

const std::string kMain = forms::kMainWindow;
const std::string kSettings = std::string(kInstalledSettings) + "[屏保设置]\r\n保护时长=30\r\n";

// How the file system refuses the write; `undo` puts things back for the clean-up.
struct Refusal {
    const char* name;
    std::function<void(ParentalProgram&)> apply;
    std::function<void(ParentalProgram&)> undo;
};

// A full disk: no file may grow beyond a few bytes.
FileSizeLimit fileSizeLimit;

const Refusal kFullDisk{"full disk", [](ParentalProgram&) { fileSizeLimit.set(8); },
                        [](ParentalProgram&) { fileSizeLimit.reset(); }};
const Refusal kReadOnly[] = {
    {"read-only file", [](ParentalProgram& p) { chmod(p.settingsPath().c_str(), 0444); },
     [](ParentalProgram& p) { chmod(p.settingsPath().c_str(), 0644); }},
    {"read-only folder", [](ParentalProgram& p) { chmod((p.folder() / "fne").c_str(), 0555); },
     [](ParentalProgram& p) { chmod((p.folder() / "fne").c_str(), 0755); }},
};

struct Action {
    const char* button;
    const char* failure;
};
const Action kActions[] = {{"设定保存按钮1", "保存失败！"}, {"按钮1", "密码修改失败！"}};

std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// Runs both panel actions under a refusal and checks what the parent sees and what is kept.
void expectRefused(const Refusal& r) {
    for (const Action& a : kActions) {
        SCOPED_TRACE(std::string(r.name) + " / " + a.button);
        ParentalProgram p;
        p.writeSettings(kSettings);
        p.start();
        p.openPanel();
        p.typeInto("时间编辑框1", "45");
        p.typeInto("编辑框2", "newpass");
        r.apply(p);
        p.user.click(kMain, a.button);
        r.undo(p);
        EXPECT_EQ(p.backend.messages().back().text, a.failure);
        EXPECT_EQ(p.settingsBytes(), kSettings);
        EXPECT_EQ(folderNames(p.folder() / "fne"), std::vector<std::string>{"peizi.ini"}) << "no temporary file left";
        EXPECT_EQ(p.box("编辑框1"), "958274");
        EXPECT_EQ(p.box("编辑框2"), "newpass");
        EXPECT_EQ(p.box("时间编辑框1"), "45");
        EXPECT_TRUE(p.panelShown());
    }
}

TEST(SaveFailure, AFullDiskKeepsTheFileAndTellsTheParent) { expectRefused(kFullDisk); }

TEST(SaveFailure, AReadOnlyFileOrFolderKeepsTheFileAndTellsTheParent) {
    // Permission bits do not bind root: an unprivileged user meets the refusals.
    runAsUnprivilegedUser([] {
        for (const Refusal& r : kReadOnly) expectRefused(r);
    });
}

TEST(SaveFailure, APathThroughARegularFileTakesNoSettings) {
    // fne is a file here, so neither the settings file nor a temporary file can be made
    // beside it; this holds for root as well.
    for (const Action& a : kActions) {
        ParentalProgram p;
        std::ofstream(p.folder() / "fne") << "not a folder";
        p.start();
        p.openPanel();
        p.typeInto("编辑框1", "");
        p.typeInto("编辑框2", "x");
        p.user.click(kMain, a.button);
        EXPECT_EQ(p.backend.messages().back().text, a.failure);
        EXPECT_TRUE(p.panelShown());
        EXPECT_EQ(p.box("编辑框2"), "x");
        std::ifstream in(p.folder() / "fne");
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, "not a folder");
    }
}

}  // namespace
}  // namespace velnor::testing
