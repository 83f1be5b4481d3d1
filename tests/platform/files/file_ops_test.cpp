/*
 * Checks fileExists and deleteFile against backslash-separated GBK paths under a temporary folder
 * whose entries are made through native names, including a Chinese name and a subfolder.
 */
#include "platform/files/file_ops.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/files/temp_folder.h"

namespace velnor {
namespace {

using testing::TempFolder;
using testing::utf8;
using testing::writeBytes;

TEST(FileOps, ExistsAndDeleteByGbkPath) {
    TempFolder folder;
    writeBytes(folder.native("velnor.exe"), "x");
    writeBytes(folder.native(utf8(u8"宝贝.swf")), "x");
    std::filesystem::create_directory(folder.native("sz"));

    EXPECT_TRUE(fileExists(folder.gbk() + "\\velnor.exe"));
    EXPECT_TRUE(fileExists(folder.gbk() + "\\宝贝.swf"));
    // A folder counts as existing; the trailing backslash is accepted here and left off further
    // down.
    EXPECT_TRUE(fileExists(folder.gbk() + "\\sz\\"));
    EXPECT_FALSE(fileExists(folder.gbk() + "\\missing.exe"));
    EXPECT_FALSE(fileExists(""));

    EXPECT_TRUE(deleteFile(folder.gbk() + "\\velnor.exe"));
    EXPECT_FALSE(fileExists(folder.gbk() + "\\velnor.exe"));
    // A second delete returns false, so the result reports an actual removal, not mere absence.
    EXPECT_FALSE(deleteFile(folder.gbk() + "\\velnor.exe"));  // already gone
    EXPECT_TRUE(deleteFile(folder.gbk() + "\\宝贝.swf"));
    EXPECT_FALSE(deleteFile(folder.gbk() + "\\sz"));  // folders are not deleted
    EXPECT_TRUE(fileExists(folder.gbk() + "\\sz"));
    EXPECT_FALSE(deleteFile(""));
}

}  // namespace
}  // namespace velnor
