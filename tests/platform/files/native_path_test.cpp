#include "platform/files/native_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/file_ops.h"
#include "platform/files/folder_names.h"
#include "platform/files/ini_file.h"
#include "platform/text/code_pages.h"
#include "tests/platform/files/temp_folder.h"

namespace velnor {
namespace {

using testing::TempFolder;
using testing::utf8;
using testing::writeBytes;

TEST(NativePath, MapsSeparatorsAndConvertsToUtf8) {
    struct Case {
        const char* what;
        Text gbk;
        std::string expected;
    } const cases[] = {
        {"empty", "", ""},
        {"relative part", "\\fne\\peizi.ini", "/fne/peizi.ini"},
        {"folder and relative part", "/opt/velnor\\velnor\\sz\\", "/opt/velnor/velnor/sz/"},
        {"chinese names", "/opt\\课程\\宝贝.swf", "/opt/" + utf8(u8"课程") + "/" + utf8(u8"宝贝") + ".swf"},
        // 0x81 0x5C is one character whose trail byte is a backslash: not a separator.
        {"backslash trail byte", "/opt\\\x81\x5C\\a", "/opt/" + utf8(u8"乗") + "/a"},
        {"bytes that are not GBK", "/opt\\\xff.ini", "/opt/" + utf8(u8"\uFFFD") + ".ini"},
    };
    for (const Case& c : cases) EXPECT_EQ(nativePath(c.gbk), c.expected) << c.what;
}


// A folder asked one question answers as its index does, the entries whose GBK form is a
// third of their UTF-8 length ("€" is 3 bytes of UTF-8, 1 of GBK) and raw GBK ones included.
TEST(FolderNames, OneQuestionAnswersAsTheIndex) {
    TempFolder folder;
    for (const std::string name : {"Lesson.swf", "LESSON.SWF", "lesson.swf", "lesson.swfx", "a", "A"})
        writeBytes(folder.native(name), "x");
    writeBytes(folder.native(utf8(u8"€€€a")), "x");
    writeBytes(folder.native(utf8(u8"小兔子.SWF")), "x");
    writeBytes(folder.native("小兔子.swf"), "x");  // raw GBK
    std::filesystem::create_directory(folder.native(utf8(u8"课程")));
    const FolderNames index(folder.native());
    for (const Text gbkName : {"lesson.swf", "LESSON.swf", "A", "b", "\x80\x80\x80" "A", "小兔子.swf", "小兔子.SWF",
                               "课程", "课", "LESSON.SWFX", ""}) {
        EXPECT_EQ(candidatesInFolder(folder.native(), gbkName), index.candidates(gbkName)) << gbkName;
    }
    EXPECT_EQ(candidatesInFolder(folder.native(), "\x80\x80\x80" "A"), std::vector<std::string>{utf8(u8"€€€a")});
    EXPECT_EQ(candidatesInFolder(folder.native("missing"), "a"), std::vector<std::string>{});
}

// A package as it comes from a case-insensitive file system, unpacked with some names in
// raw GBK bytes (the literals of this file are GBK, so "小兔子" is raw GBK here).
class PathRule : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.native("VELNOR/SZ"));
        for (const std::string name : {"A.SWF", "b.Swf", "Twin.swf", "twin.swf", "MIXED.swf", "Mixed.SWF",
                                       "小兔子.swf", "熊猫.swf", "\x81\x41.swf"}) {
            writeBytes(folder.native("VELNOR/SZ/" + name), name);
        }
        writeBytes(folder.native("VELNOR/SZ/" + utf8(u8"熊猫.swf")), "utf-8 twin");
        writeBytes(folder.native("VELNOR/SZ/" + utf8(u8"宝贝.swf")), "utf-8");
    }

    std::string sz(const std::string& name) const { return folder.native("VELNOR/SZ/" + name); }

    TempFolder folder;
};

TEST_F(PathRule, FindsTheNameAPackageReallyHolds) {
    struct Case {
        const char* what;
        Text written;  // after the folder
        std::string expected;
    } const cases[] = {
        {"exact spelling", "\\VELNOR\\SZ\\A.SWF", sz("A.SWF")},
        {"folders and extension in another case", "\\velnor\\sz\\A.swf", sz("A.SWF")},
        {"every letter in another case", "\\velnor\\sz\\B.SWF", sz("b.Swf")},
        {"exact match wins over a case twin", "\\velnor\\sz\\twin.swf", sz("twin.swf")},
        {"exact match wins, other twin", "\\velnor\\sz\\Twin.swf", sz("Twin.swf")},
        {"case twins without an exact one: smallest bytes", "\\velnor\\sz\\mixed.swf", sz("MIXED.swf")},
        {"raw GBK name", "\\velnor\\sz\\小兔子.swf", sz("小兔子.swf")},
        {"raw GBK name, extension in another case", "\\velnor\\sz\\小兔子.SWF", sz("小兔子.swf")},
        {"UTF-8 name", "\\velnor\\sz\\宝贝.swf", sz(utf8(u8"宝贝.swf"))},
        {"UTF-8 twin of a raw name wins", "\\VELNOR\\SZ\\熊猫.swf", sz(utf8(u8"熊猫.swf"))},
        // 0x81 0x41 and 0x81 0x61 are two characters whose trail bytes are letters.
        {"trail bytes are not letters", "\\velnor\\sz\\\x81\x61.swf", folder.native("VELNOR/SZ/") +
                                                                          gbkToUtf8("\x81\x61") + ".swf"},
        {"missing file: found folders, rest as written", "\\velnor\\sz\\none.swf", sz("none.swf")},
        {"missing folder: rest as written", "\\velnor\\none\\A.swf", folder.native("VELNOR/none/A.swf")},
        {"folder with trailing separator", "\\velnor\\sz\\", folder.native("VELNOR/SZ/")},
    };
    for (const Case& c : cases) EXPECT_EQ(nativePath(folder.gbk() + c.written), c.expected) << c.what;
}

TEST_F(PathRule, EveryFileAccessFollowsIt) {
    EXPECT_TRUE(fileExists(folder.gbk() + "\\velnor\\sz\\a.swf"));
    EXPECT_TRUE(deleteFile(folder.gbk() + "\\velnor\\sz\\小兔子.SWF"));
    EXPECT_FALSE(std::filesystem::exists(sz("小兔子.swf")));

    // The settings file: read and written where the package has it, a new one made in
    // the folder that was found.
    std::filesystem::create_directory(folder.native("FNE"));
    writeBytes(folder.native("FNE/PEIZI.INI"), "[a]\r\nk=1\r\n");
    EXPECT_EQ(iniRead(folder.gbk() + "\\fne\\peizi.ini", "a", "k"), "1");
    EXPECT_TRUE(iniWrite(folder.gbk() + "\\fne\\peizi.ini", "a", "k", "2"));
    EXPECT_EQ(testing::readBytes(folder.native("FNE/PEIZI.INI")), "[a]\r\nk=2\r\n");
    EXPECT_TRUE(iniWrite(folder.gbk() + "\\fne\\new.ini", "a", "k", "3"));
    EXPECT_TRUE(std::filesystem::exists(folder.native("FNE/new.ini")));
}

}  // namespace
}  // namespace velnor
