/*
 * Tests iniRead and iniWrite, which take a GBK backslash path and work on the settings file it
 * names. A read of anything absent, unreadable or not a regular file gives an empty Text. A write
 * that is refused or fails returns false and leaves the original bytes as they were. Because
 * writing goes through a temporary file, most tests also check that nothing but the settings file
 * is left in the folder. Permission refusals are tested inside runAsUnprivilegedUser, since root
 * ignores the bits.
 */
#include "platform/files/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

#include "tests/platform/files/temp_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unprivileged_user.h"

namespace velnor {
namespace {

using testing::TempFolder;
using testing::readBytes;
using testing::writeBytes;

// file() and nativeFile() name the same settings file: once in the GBK form the code under test
// takes, and once as the native path the checks use. SetUp creates its fne folder.
class IniFileTest : public ::testing::Test {
protected:
    Text file() const { return folder.gbk() + "\\fne\\peizi.ini"; }
    std::string nativeFile() const { return folder.native("fne/peizi.ini"); }
    void SetUp() override { std::filesystem::create_directory(folder.native("fne")); }

    // Names in the folder other than the settings file: leftovers of a write.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.native("fne"))) {
            // directory_iterator does not descend into subfolders, so only direct entries of fne
            // are reported.
            if (entry.path().filename() != "peizi.ini") names.push_back(entry.path().filename());
        }
        return names;
    }

    TempFolder folder;
};

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedByAWrite) {
    EXPECT_EQ(iniRead(file(), "家长密码", "密码"), "");
    ASSERT_TRUE(iniWrite(file(), "家长密码", "密码", "958274"));
    EXPECT_EQ(readBytes(nativeFile()), "[家长密码]\r\n密码=958274\r\n");  // GBK bytes
    EXPECT_EQ(iniRead(file(), "家长密码", "密码"), "958274");
    EXPECT_EQ(iniRead(file(), "家长密码", "other"), "");
    EXPECT_EQ(iniRead(file(), "屏保设置", "保护时长"), "");
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(IniFileTest, WritesKeepTheRestOfTheFile) {
    const std::string installed =
        "; installed settings\n"
        "[家长密码]\n"
        "密码 = 958274\n"
        "\n"
        "[屏保设置]\n"
        "保护时长=30\n"
        "# keep me\n";
    writeBytes(nativeFile(), installed);
    ASSERT_TRUE(iniWrite(file(), "屏保设置", "保护时长", ""));
    ASSERT_TRUE(iniWrite(file(), "家长密码", "密码", " New Pass "));
    EXPECT_EQ(iniRead(file(), "家长密码", "密码"), " New Pass ");
    EXPECT_EQ(iniRead(file(), "屏保设置", "保护时长"), "");
    // The bytes show that the key's spacing is kept and the padded value is quoted. The emptied
    // value becomes nothing after '=', and the comment lines and LF line ends are untouched.
    EXPECT_EQ(readBytes(nativeFile()),
              "; installed settings\n"
              "[家长密码]\n"
              "密码 = \" New Pass \"\n"
              "\n"
              "[屏保设置]\n"
              "保护时长=\n"
              "# keep me\n");
}

TEST_F(IniFileTest, KeepsPermissionsAndSymbolicLinks) {
    writeBytes(folder.native("real.ini"), "[a]\nk=1\n");
    chmod(folder.native("real.ini").c_str(), 0640);
    std::filesystem::create_symlink(folder.native("real.ini"), nativeFile());
    ASSERT_TRUE(iniWrite(file(), "a", "k", "2"));
    // The link must remain a link while its target changes with its mode kept. So the write has to
    // reach the target rather than put a plain file in the link's place.
    EXPECT_TRUE(std::filesystem::is_symlink(nativeFile()));
    EXPECT_EQ(readBytes(folder.native("real.ini")), "[a]\nk=2\n");
    struct stat info {};
    ASSERT_EQ(stat(folder.native("real.ini").c_str(), &info), 0);
    // The 07777 mask drops the file-type bits and keeps only the permission and special bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(IniFileTest, BadFilesLoseNothing) {
    std::mt19937 random(7);
    std::string binary(4096, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    struct Case {
        const char* what;
        std::string content;
    } const cases[] = {
        {"empty", ""},
        {"binary", binary},
        {"not GBK", "\xff\xfe\xfd\n[x]\n\x80\x80=\xff\n"},
        {"no trailing newline", "[x]\r\ny=1"},
        {"only blank lines", "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        writeBytes(nativeFile(), c.content);
        EXPECT_EQ(iniRead(file(), "屏保设置", "保护时长"), "") << c.what;
        ASSERT_TRUE(iniWrite(file(), "屏保设置", "保护时长", "45")) << c.what;
        EXPECT_EQ(iniRead(file(), "屏保设置", "保护时长"), "45") << c.what;
        const std::string after = readBytes(nativeFile());
        // The old content must survive as the start of the file, so the new section and key may
        // only be appended after it.
        EXPECT_EQ(after.substr(0, c.content.size()), c.content) << c.what;
    }
}

TEST_F(IniFileTest, LargeFile) {
    std::string big;
    big.reserve(10 * 1024 * 1024 + 100);
    // About 10 MiB of filler sections put the wanted one at the very end of a large file.
    for (int i = 0; big.size() < 10 * 1024 * 1024; ++i) big += "[s" + std::to_string(i) + "]\r\nkey=value value value\r\n";
    big += "[屏保设置]\r\n保护时长=30\r\n";
    writeBytes(nativeFile(), big);
    EXPECT_EQ(iniRead(file(), "屏保设置", "保护时长"), "30");
    ASSERT_TRUE(iniWrite(file(), "屏保设置", "保护时长", "60"));
    std::string expected = big;
    // The file ends with '30' and then CRLF, so replacing the 2 bytes that start 4 from the end
    // gives exactly the expected text.
    expected.replace(expected.size() - 4, 2, "60");
    EXPECT_EQ(readBytes(nativeFile()), expected);
}

TEST_F(IniFileTest, RefusedWritesLeaveTheFileAlone) {
    const std::string content = "[a]\nk=1\n";
    writeBytes(nativeFile(), content);
    EXPECT_FALSE(iniWrite(file(), "a", "k", "two\nlines"));
    EXPECT_FALSE(iniWrite(file(), "", "k", "v"));
    EXPECT_FALSE(iniWrite(file(), "a", "", "v"));
    EXPECT_FALSE(iniWrite("", "a", "k", "v"));
    // A refused write must leave both the file's bytes and the folder's contents unchanged.
    EXPECT_EQ(readBytes(nativeFile()), content);
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(IniFileTest, MissingFolderIsNotCreated) {
    const Text inMissingFolder = folder.gbk() + "\\nowhere\\peizi.ini";
    EXPECT_FALSE(iniWrite(inMissingFolder, "a", "k", "v"));
    EXPECT_FALSE(std::filesystem::exists(folder.native("nowhere")));
    EXPECT_EQ(iniRead(inMissingFolder, "a", "k"), "");
}

TEST_F(IniFileTest, SomethingElseAtThePathIsNeitherReadNorReplaced) {
    std::filesystem::create_directory(nativeFile());
    EXPECT_EQ(iniRead(file(), "a", "k"), "");
    EXPECT_FALSE(iniWrite(file(), "a", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(nativeFile()));
    std::filesystem::remove(nativeFile());

    // A pipe must not block the reader.
    ASSERT_EQ(mkfifo(nativeFile().c_str(), 0600), 0);
    // Opening a FIFO for reading waits until a writer appears, so this read returning at all is
    // part of the check.
    EXPECT_EQ(iniRead(file(), "a", "k"), "");
    EXPECT_FALSE(iniWrite(file(), "a", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_fifo(nativeFile()));
}

TEST_F(IniFileTest, FailedWriteLeavesTheOriginal) {
    // A file-size limit makes the write of the temporary file fail, even for root.
    std::string original = "[a]\nk=1\n" + std::string(64 * 1024, ';') + "\n";
    writeBytes(nativeFile(), original);
    testing::FileSizeLimit fullDisk;
    const bool limited = fullDisk.set(4096);
    // The write is tried only if the limit took hold. The limit is lifted before the first ASSERT,
    // so a failing check cannot leave it set for what follows.
    const bool written = limited && iniWrite(file(), "a", "k", "2");
    fullDisk.reset();
    ASSERT_TRUE(limited);
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(nativeFile()), original);
    EXPECT_EQ(iniRead(file(), "a", "k"), "1");
    EXPECT_TRUE(strayFiles().empty());
}

// Permission bits bind neither root nor anything it runs: the refusals below are met by an
// unprivileged user, in a folder of its own.
TEST_F(IniFileTest, ReadOnlyFolderLeavesTheOriginal) {
    testing::runAsUnprivilegedUser([&] {
        writeBytes(nativeFile(), "[a]\nk=1\n");
        // A read-only folder forbids creating the temporary file. The mode is restored before the
        // checks so that the folder can be read and listed.
        chmod(folder.native("fne").c_str(), 0555);
        EXPECT_FALSE(iniWrite(file(), "a", "k", "2"));
        chmod(folder.native("fne").c_str(), 0755);
        EXPECT_EQ(readBytes(nativeFile()), "[a]\nk=1\n");
        EXPECT_TRUE(strayFiles().empty());
    }, {folder.native()});
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced) {
    testing::runAsUnprivilegedUser([&] {
        writeBytes(nativeFile(), "[a]\nk=1\n");
        // Only the file's own mode forbids writing, so iniWrite must heed that mode and not just
        // the folder's.
        chmod(nativeFile().c_str(), 0444);
        ASSERT_EQ(access(folder.native("fne").c_str(), W_OK), 0) << "its folder allows a rename over it";
        EXPECT_FALSE(iniWrite(file(), "a", "k", "2"));
        chmod(nativeFile().c_str(), 0644);
        EXPECT_EQ(readBytes(nativeFile()), "[a]\nk=1\n");
        EXPECT_TRUE(strayFiles().empty());
    }, {folder.native()});
}

TEST_F(IniFileTest, UnreadableFileIsNotReplaced) {
    testing::runAsUnprivilegedUser([&] {
        writeBytes(nativeFile(), "[a]\nk=1\n");
        // Mode 0200 allows writing but not reading: a write that cannot read the current text is
        // refused instead of replacing it.
        chmod(nativeFile().c_str(), 0200);
        EXPECT_EQ(iniRead(file(), "a", "k"), "");
        EXPECT_FALSE(iniWrite(file(), "a", "k", "2"));
        chmod(nativeFile().c_str(), 0600);
        EXPECT_EQ(readBytes(nativeFile()), "[a]\nk=1\n");
    }, {folder.native()});
}

}  // namespace
}  // namespace velnor
