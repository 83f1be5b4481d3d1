#include "platform/files/file_search.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/files/native_path.h"
#include "platform/text/code_pages.h"
#include "tests/platform/files/temp_folder.h"
#include "tests/support/unprivileged_user.h"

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

TEST(FileSearch, ListsNamesSortedIgnoringCaseByCodePoint) {
    TempFolder folder;
    // Created in an order the folder will not keep; U+4E00 sorts before U+5B9D.
    for (const std::string name : {"song5.swf", "Song3.swf", "song1.swf", "SONG4.swf", "song2.swf", "_x.swf"})
        writeBytes(folder.native(name), "x");
    writeBytes(folder.native(utf8(u8"宝贝.swf")), "x");
    writeBytes(folder.native("\xd2\xbb\xb6\xfe.swf"), "x");  // raw GBK U+4E00 U+4E8C
    FileSearch search;
    const std::vector<Text> expected = {"song1.swf", "song2.swf", "Song3.swf", "SONG4.swf", "song5.swf", "_x.swf",
                                        "\xd2\xbb\xb6\xfe.swf", "宝贝.swf"};
    EXPECT_EQ(listAll(search, folder.gbk() + "\\*.swf"), expected);
}

// Names alike in their first bytes (as lesson names are) are ordered by the rest: case
// folded there too ("ab" before "a_"), ties by bytes, raw GBK names by their characters.
TEST(FileSearch, OrdersNamesThatShareALongBeginning) {
    TempFolder folder;
    for (const std::string name : {"lesson_b.swf", "lesson_a_.swf", "lesson_ab.swf", "Lesson_A9.swf",
                                   "lesson_a10.swf", "LESSON_A10.SWF", "lesson_a1.swf"})
        writeBytes(folder.native(name), "x");
    writeBytes(folder.native(utf8(u8"lesson_a宝.swf")), "x");
    writeBytes(folder.native("lesson_a\xd2\xbb\xb6\xfe.swf"), "x");  // raw GBK U+4E00 U+4E8C, before U+5B9D
    FileSearch search;
    const std::vector<Text> expected = {"lesson_a1.swf", "LESSON_A10.SWF", "lesson_a10.swf", "Lesson_A9.swf",
                                        "lesson_ab.swf", "lesson_a_.swf",  "lesson_a\xd2\xbb\xb6\xfe.swf", "lesson_a宝.swf",
                                        "lesson_b.swf"};
    EXPECT_EQ(search.count(), 0u);
    EXPECT_EQ(search.first(folder.gbk() + "\\*.swf"), expected.front());
    EXPECT_EQ(search.count(), expected.size());
    EXPECT_EQ(listAll(search, folder.gbk() + "\\*.swf"), expected);
}

// Lesson folders as a parent leaves them after copying packages made on Windows: the
// same folder in several letter cases. Each case: the files made, then the names listed
// (in order) and the file each name opens through the path rule.
TEST(FileSearch, MergesFoldersThatDifferOnlyInCase) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // under the temporary folder
        std::vector<std::pair<Text, std::string>> listed;  // name, file it opens
    } const cases[] = {
        {"only the upper-case folder", {"VELNOR/SZ/a.swf"}, {{"a.swf", "VELNOR/SZ/a.swf"}}},
        {"both folders, different lessons",
         {"velnor/sz/b.swf", "VELNOR/SZ/a.swf", "VELNOR/sz/c.swf"},
         {{"a.swf", "VELNOR/SZ/a.swf"}, {"b.swf", "velnor/sz/b.swf"}, {"c.swf", "VELNOR/sz/c.swf"}}},
        {"same lesson in both: the exact folder's wins",
         {"velnor/sz/a.swf", "VELNOR/SZ/A.SWF", "VELNOR/SZ/b.swf"},
         {{"a.swf", "velnor/sz/a.swf"}, {"b.swf", "VELNOR/SZ/b.swf"}}},
        {"an earlier folder holding the name as a folder hides it",
         {"velnor/sz/a.swf/x", "VELNOR/SZ/A.swf"}, {}},
        {"a file named like the folder is no folder", {"velnor", "VELNOR/SZ/a.swf"}, {{"a.swf", "VELNOR/SZ/a.swf"}}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        for (const std::string& file : c.files) {
            std::filesystem::create_directories(std::filesystem::path(folder.native(file)).parent_path());
            writeBytes(folder.native(file), file);
        }
        FileSearch search;
        std::vector<Text> names = listAll(search, folder.gbk() + "\\velnor\\sz\\*.swf");
        ASSERT_EQ(names.size(), c.listed.size()) << c.what;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(names[i], c.listed[i].first) << c.what;
            EXPECT_EQ(nativePath(folder.gbk() + "\\velnor\\sz\\" + names[i]), folder.native(c.listed[i].second))
                << c.what << ": " << names[i];
        }
    }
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

// Run by a user whom permission bits bind (root reads every folder).
TEST_F(FileSearchTest, UnreadableFolderEndsAtOnce) {
    testing::runAsUnprivilegedUser([&] {
        std::filesystem::create_directory(folder.native("locked"));
        writeBytes(folder.native("locked/a.swf"), "x");
        std::filesystem::permissions(folder.native("locked"), std::filesystem::perms::none);
        EXPECT_EQ(search.first(folder.gbk() + "\\locked\\*.swf"), "");
        EXPECT_EQ(search.next(), "");
    }, {folder.native()});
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
