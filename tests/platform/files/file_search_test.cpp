#include "platform/files/file_search.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/text/code_pages.h"
#include "tests/platform/files/temp_folder.h"

namespace velnor {
namespace {

using testing::TempFolder;
using testing::utf8;
using testing::writeBytes;

std::vector<Text> listAll(FileSearch& search, const Text& pattern) {
    std::vector<Text> names;
    for (Text name = search.first(pattern); !name.empty(); name = search.next()) names.push_back(name);
    return names;
}

std::vector<Text> sorted(std::vector<Text> names) {
    std::sort(names.begin(), names.end());
    return names;
}

class FileSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string name : {"a.swf", "B.SWF", "a.swf.swf", ".swf", "c.txt", "d.swfx", "swf"}) {
            writeBytes(folder.native(name), "x");
        }
        writeBytes(folder.native(utf8(u8"宝贝.swf")), "x");
        writeBytes(folder.native(utf8(u8"\U0001F600.swf")), "x");  // valid UTF-8, no GBK form
        writeBytes(folder.native("\xff\xfe.swf"), "x");               // not even UTF-8
        std::filesystem::create_directory(folder.native("lessons.swf"));
        std::filesystem::create_symlink(folder.native("a.swf"), folder.native("link-to-file.swf"));
        std::filesystem::create_symlink(folder.native("lessons.swf"), folder.native("link-to-folder.swf"));
        std::filesystem::create_symlink(folder.native("gone"), folder.native("dangling.swf"));
    }

    TempFolder folder;
    FileSearch search;
};

TEST_F(FileSearchTest, ListsMatchingPlainFilesWithoutFolder) {
    const std::vector<Text> expected = {"a.swf", "B.SWF", "a.swf.swf", ".swf", "link-to-file.swf", "宝贝.swf"};
    EXPECT_EQ(sorted(listAll(search, folder.gbk() + "\\*.swf")), sorted(expected));
}

TEST_F(FileSearchTest, KeepsTheFoldersOrder) {
    for (const std::string name : {"x.txt", "y.txt", "z.txt", "w.txt"}) writeBytes(folder.native(name), "x");
    std::vector<Text> folderOrder;
    DIR* dir = opendir(folder.native().c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") folderOrder.push_back(name);
    }
    closedir(dir);
    EXPECT_EQ(listAll(search, folder.gbk() + "\\*.txt"), folderOrder);
}

TEST_F(FileSearchTest, WildcardsAndExactNames) {
    EXPECT_EQ(sorted(listAll(search, folder.gbk() + "\\?.swf")), sorted({"a.swf", "B.SWF"}));
    EXPECT_EQ(listAll(search, folder.gbk() + "\\C.TXT"), std::vector<Text>{"c.txt"});
    EXPECT_EQ(sorted(listAll(search, folder.gbk() + "\\宝*")), std::vector<Text>{"宝贝.swf"});
    EXPECT_EQ(listAll(search, folder.gbk() + "\\*.mp4"), std::vector<Text>{});
    EXPECT_EQ(listAll(search, folder.gbk() + "\\"), std::vector<Text>{});  // no name pattern
}

TEST_F(FileSearchTest, EndsAtOnceWithoutAFolderToRead) {
    EXPECT_EQ(search.first(folder.gbk() + "\\missing\\*.swf"), "");
    EXPECT_EQ(search.first(folder.gbk() + "\\c.txt\\*.swf"), "");  // a file, not a folder
    EXPECT_EQ(search.next(), "");
}

TEST_F(FileSearchTest, UnreadableFolderEndsAtOnce) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: permission bits do not stop root from reading";
    std::filesystem::create_directory(folder.native("locked"));
    writeBytes(folder.native("locked/a.swf"), "x");
    std::filesystem::permissions(folder.native("locked"), std::filesystem::perms::none);
    EXPECT_EQ(search.first(folder.gbk() + "\\locked\\*.swf"), "");
}

TEST_F(FileSearchTest, NextAfterTheEndOrWithoutFirstGivesNothing) {
    FileSearch fresh;
    EXPECT_EQ(fresh.next(), "");
    ASSERT_EQ(listAll(search, folder.gbk() + "\\c.txt").size(), 1u);
    EXPECT_EQ(search.next(), "");
    EXPECT_EQ(search.first(folder.gbk() + "\\c.txt"), "c.txt");
    search.end();
    EXPECT_EQ(search.next(), "");
}

TEST_F(FileSearchTest, FirstRestartsASearch) {
    const Text pattern = folder.gbk() + "\\*.swf";
    const Text firstName = search.first(pattern);
    search.next();
    EXPECT_EQ(search.first(pattern), firstName);
    EXPECT_EQ(search.first(folder.gbk() + "\\*.txt"), "c.txt");
    EXPECT_EQ(search.next(), "");
}

TEST(FileSearch, FolderWithABackslashTrailByte) {
    TempFolder folder;
    const std::string chinese = utf8(u8"乗");  // GBK 0x81 0x5C
    std::filesystem::create_directory(folder.native(chinese));
    writeBytes(folder.native(chinese + "/lesson.swf"), "x");
    FileSearch search;
    EXPECT_EQ(search.first(folder.gbk() + "\\\x81\x5C\\*.swf"), "lesson.swf");
}


// Names as packages unpacked from Windows archives have them (this file's literals are
// GBK, so "小兔子" here is raw GBK bytes).
TEST(FileSearch, ListsRawGbkNamesThatOpenTheirOwnFile) {
    TempFolder folder;
    std::filesystem::create_directories(folder.native("VELNOR/SZ"));
    const std::string sz = folder.native("VELNOR/SZ/");
    for (const std::string name : {"A.SWF", "小兔子.swf", "熊猫.swf", "小\\兔.swf"}) writeBytes(sz + name, "x");
    writeBytes(sz + utf8(u8"熊猫.swf"), "x");    // the UTF-8 twin wins: the raw one is not listed
    writeBytes(sz + utf8(u8"宝贝.swf"), "x");
    writeBytes(sz + "back\\slash.swf", "x");   // UTF-8, but the path rule would split it
    writeBytes(sz + "\x81\x73", "x");            // raw GBK whose trail byte is an 's'

    FileSearch search;
    const std::vector<Text> expected = {"A.SWF", "小兔子.swf", "熊猫.swf", "宝贝.swf"};
    EXPECT_EQ(sorted(listAll(search, folder.gbk() + "\\velnor\\sz\\*.swf")), sorted(expected));
    EXPECT_EQ(listAll(search, folder.gbk() + "\\velnor\\sz\\*s"), std::vector<Text>{});
    EXPECT_EQ(listAll(search, folder.gbk() + "\\velnor\\sz\\?"), std::vector<Text>{"\x81\x73"});  // one character
}


TEST(FileSearch, TellsWhetherAnotherSpellingLeadsToTheLastName) {
    TempFolder folder;
    for (const std::string name : {"A.SWF", "c.SWF", "c.swf"}) writeBytes(folder.native(name), "x");
    FileSearch search;
    struct Case {
        Text listed, other;
        bool leads;
    } const cases[] = {
        {"A.SWF", "a.swf", true},   // the only file of that name
        {"A.SWF", "A.SWF", true},
        {"c.SWF", "c.swf", false},  // c.swf stands beside it and wins
        {"c.swf", "C.SWF", false},  // the exact c.SWF wins
        {"A.SWF", "b.swf", false},
        {"A.SWF", "x\\A.SWF", false},
    };
    for (const Case& c : cases) {
        Text name = search.first(folder.gbk() + "\\*.swf");
        while (!name.empty() && name != c.listed) name = search.next();
        ASSERT_EQ(name, c.listed);
        EXPECT_EQ(search.leadsToLastName(c.other), c.leads) << c.listed << " / " << c.other;
    }
    search.end();
    EXPECT_FALSE(search.leadsToLastName("a.swf")) << "no search";
}

}  // namespace
}  // namespace velnor
