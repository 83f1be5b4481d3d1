// The release tool and the program agree: a key pair made and a release signed with the
// built updatesign tool is accepted by the program's download, and a release signed with
// another key made the same way is refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include "online/update_window.h"
#include "tests/online/update_rig.h"

namespace velnor::testing {
namespace {

using namespace forms::update_units;

int runUpdatesign(const std::string& arguments) {
    return std::system((std::string(VELNOR_UPDATESIGN) + " " + arguments + " >/dev/null 2>&1").c_str());
}

TEST(UpdateReleaseTool, ItsSignatureIsAcceptedUnderItsKeyAndRefusedUnderAnother) {
    for (const bool signedWithTheTrustedKey : {true, false}) {
        UpdateRig rig;
        TempFolder release;
        const std::filesystem::path trusted = release.path() / "trusted", other = release.path() / "other";
        ASSERT_EQ(runUpdatesign("keygen " + trusted.string() + ".secret " + trusted.string() + ".public"), 0);
        ASSERT_EQ(runUpdatesign("keygen " + other.string() + ".secret " + other.string() + ".public"), 0);
        const std::filesystem::path program = release.path() / "setup.exe";
        writeFile(program, rig.recordingProgram() + "exit 0\n");
        const std::filesystem::path& signer = signedWithTheTrustedKey ? trusted : other;
        ASSERT_EQ(runUpdatesign("sign " + signer.string() + ".secret " + program.string()), 0);

        // The public key file as the tool wrote it, line break included, is the key setting.
        ::setenv("VELNOR_UPDATE_KEY", readFile(trusted.string() + ".public").c_str(), 1);
        rig.server.set(kProgramPath, {200, readFile(program)});
        rig.server.set(kProgramPath + ".sig", {200, readFile(program.string() + ".sig")});
        rig.servePage(pageNaming("40012", rig.server.url(kProgramPath)));
        rig.p.start();
        ASSERT_TRUE(rig.p.user.click(kUpdate, kDownloadButton));
        if (signedWithTheTrustedKey) {
            EXPECT_TRUE(rig.waitFor([&] { return std::filesystem::exists(rig.startedMarker()); }));
        } else {
            ASSERT_TRUE(rig.waitFor([&] { return rig.progressText().ends_with("异常结束！"); }));
            EXPECT_FALSE(std::filesystem::exists(rig.startedMarker()));
            EXPECT_FALSE(std::filesystem::exists(rig.storedProgram()));
        }
        rig.p.finish();
    }
}

}  // namespace
}  // namespace velnor::testing
