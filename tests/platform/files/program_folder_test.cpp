/*
 * Checks that programFolder reports the running executable's folder, read from /proc/self/exe,
 * without a trailing separator, and that overrideProgramFolder replaces that answer until it is
 * given std::nullopt.
 */
#include "platform/files/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/native_path.h"

namespace velnor {
namespace {

TEST(ProgramFolder, IsTheExecutablesFolderWithoutTrailingSeparator) {
    // Clears any override a test run earlier may have left, so the real folder is what gets
    // reported.
    overrideProgramFolder(std::nullopt);
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    const Text folder = programFolder();
    EXPECT_EQ(nativePath(folder), executable.parent_path().string());
    ASSERT_FALSE(folder.empty());
    // A trailing '/' here would double the separator once "\\" and a name are appended.
    EXPECT_NE(folder.back(), '/');
    // Paths of the logic built on it name real files.
    EXPECT_EQ(nativePath(folder + "\\" + executable.filename().string()), executable.string());
}

TEST(ProgramFolder, CanBeOverriddenAndRestored) {
    // Taken before overriding, so the reset below can be checked against it.
    const Text real = programFolder();
    overrideProgramFolder(Text("/srv/velnor"));
    EXPECT_EQ(programFolder(), "/srv/velnor");
    EXPECT_EQ(nativePath(programFolder() + "\\fne\\peizi.ini"), "/srv/velnor/fne/peizi.ini");
    overrideProgramFolder(std::nullopt);
    EXPECT_EQ(programFolder(), real);
}

}  // namespace
}  // namespace velnor
