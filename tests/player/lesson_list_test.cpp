// The lesson lists: what the folder scan lists, what each item plays, and the stored
// online items of the sample course.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "forms/player_unit_names.h"
#include "forms/sample_course.h"
#include "forms/window_descriptions.h"
#include "platform/files/program_folder.h"
#include "platform/text/byte_text.h"
#include "tests/support/lesson_files.h"
#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

using namespace forms::player_units;
const std::string kPlayer = forms::kPlayerWindow;
const std::string kSample = forms::kSampleCourseWindow;
// The subject's lesson folder, relative to the program folder and written with backslashes.
const Text kFolder = "\\velnor\\sz\\";

// Reads the items straight from the runtime in list order, so the result keeps whatever order the
// scan produced.
std::vector<Text> listedItems(TestProgram& p, const std::string& window) {
    std::vector<Text> items;
    const UnitRef list{window, kLessonList};
    for (int i = 0; i < p.rt.listItemCount(list); ++i) items.push_back(p.rt.listItemText(list, i));
    return items;
}

// Takes the vector by value, so the caller's order is left untouched.
std::vector<Text> sorted(std::vector<Text> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Returns items.size() when the item is not listed, so a doubleClickItem with that index would
// point past the end.
int indexOf(const std::vector<Text>& items, const Text& item) {
    return static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
}

// The folder scan runs when the 识字 click opens the player, so lesson files must be written before
// this is called.
void openSubject(TestProgram& p) {
    p.start();
    ASSERT_TRUE(p.user.click(forms::kMainWindow, "识字"));
}

// One folder state: prepare writes the files before the scan, and listed is compared after sorting
// both sides.
struct ScanCase {
    const char* name;
    void (*prepare)();
    std::vector<Text> listed;  // in any order: the scan keeps the folder's order
};

const ScanCase kScans[] = {
    {"two lessons", [] {
         // b is written before a; because the comparison is sorted, the order the file system
         // returns does not matter.
         writeLesson(kFolder + "b.swf", lessonOf(5));
         writeLesson(kFolder + "a.swf", lessonOf(5));
     }, {"a", "b"}},
    {"double extension keeps its inner one", [] { writeLesson(kFolder + "a.swf.swf", lessonOf(5)); }, {"a.swf"}},
    {"a name of only the extension", [] { writeLesson(kFolder + ".swf", lessonOf(5)); }, {""}},
    {"Chinese names as GBK", [] { writeLesson(kFolder + "小兔子.swf", lessonOf(5)); }, {"小兔子"}},
    {"names without a GBK form are left out", [] {
         writeLesson(kFolder + "ok.swf", lessonOf(5));
         writeRawNamedFile(kFolder, "\xF0\x9F\x98\x80.swf", "emoji");        // no GBK form
         writeRawNamedFile(kFolder, "\xFF\xFE\xFD.swf", "not UTF-8 at all");  // no character at all
     }, {"ok"}},
    {"subfolders and their lessons are not looked into", [] {
         writeLesson(kFolder + "top.swf", lessonOf(5));
         writeLesson(kFolder + "inner\\deep.swf", lessonOf(5));
         // A folder whose name ends in .swf is not taken as a lesson.
         makeFolder(kFolder + "folder.swf");
     }, {"top"}},
    {"other extensions are not lessons", [] {
         writeLesson(kFolder + "x.swf", lessonOf(5));
         writeFileBytes(kFolder + "notes.txt", "x");
         // A bare "swf" without the dot and a name ending in ".swfx" are both left out: the name
         // must end in exactly ".swf".
         writeFileBytes(kFolder + "swf", "x");
         writeFileBytes(kFolder + "y.swfx", "x");
     }, {"x"}},
    {"a lesson file that is no SWF is still listed", [] { writeFileBytes(kFolder + "broken.swf", "hello"); }, {"broken"}},
};

TEST(LessonList, ScanListsTheDisplayNamesOfTheFolder) {
    for (const ScanCase& c : kScans) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        // Files go in before openSubject, because the scan runs at the click.
        c.prepare();
        openSubject(p);
        EXPECT_EQ(sorted(listedItems(p, kPlayer)), sorted(c.listed));
        // Any non-empty list keeps the no-lessons prompt closed, including the list whose one item
        // is empty.
        EXPECT_FALSE(p.user.isOpen(forms::kNoLessonsWindow));
        // Listing alone selects and plays nothing.
        EXPECT_EQ(p.user.readInt(kPlayer, kLessonList, Role::CurrentSelection), -1) << "no lesson starts";
    }
}

TEST(LessonList, HundredsOfFilesAreEachListedOnce) {
    TestProgram p;
    std::set<Text> expected;
    for (int i = 0; i < 600; ++i) {
        const Text name = "lesson" + std::to_string(i);
        // Empty contents are enough, since the scan goes only by name and extension, as the
        // non-SWF scan case shows.
        writeFileBytes(kFolder + name + ".swf", "");
        expected.insert(name);
    }
    openSubject(p);
    const std::vector<Text> items = listedItems(p, kPlayer);
    // The count catches a duplicate that the set would merge, and the set catches names that are
    // missing or extra.
    EXPECT_EQ(items.size(), 600u);
    EXPECT_EQ(std::set<Text>(items.begin(), items.end()), expected);
}

TEST(LessonList, TheCustomSubjectListsItsGbkFolder) {
    TestProgram p;
    // The custom subject's folder name is not ASCII, so it has to be converted for the file system
    // both at the scan and on playback.
    writeLesson("\\velnor\\自定义\\我的故事.swf", lessonOf(5));
    p.start();
    ASSERT_TRUE(p.user.click(forms::kMainWindow, "更多按钮2"));
    EXPECT_EQ(listedItems(p, kPlayer), std::vector<Text>{"我的故事"});
    ASSERT_TRUE(p.user.doubleClickItem(kPlayer, kLessonList, 0));
    EXPECT_TRUE(p.rt.movie({kPlayer, kMovie})->isPlaying()) << "the GBK path reaches the file";
}

// Each item plays program folder + lessonFolder + item + ".swf": the file the scan found.
TEST(LessonList, EachItemPlaysTheFileItCameFrom) {
    // Pairs of item text and file name, including the name that keeps an inner .swf and the empty
    // item.
    const std::pair<Text, Text> cases[] = {
        {"a.swf", "a.swf.swf"}, {"", ".swf"}, {"小兔子", "小兔子.swf"}, {"a", "a.swf"},
    };
    TestProgram p;
    for (const auto& [item, file] : cases) writeLesson(kFolder + file, lessonOf(5));
    openSubject(p);
    const std::vector<Text> items = listedItems(p, kPlayer);
    for (const auto& [item, file] : cases) {
        SCOPED_TRACE(file);
        // Each item is found by its text, because the list order follows the folder.
        ASSERT_TRUE(p.user.doubleClickItem(kPlayer, kLessonList, indexOf(items, item)));
        MovieControl* movie = p.rt.movie({kPlayer, kMovie});
        // The path is rebuilt from the item text, so for the empty item it is the folder followed
        // by ".swf".
        EXPECT_EQ(movie->movie(), programFolder() + kFolder + file);
        EXPECT_TRUE(movie->isPlaying());
        EXPECT_EQ(movie->totalFrames(), 5);
        // The caption puts the item between the fixed prefix and the brackets, even when the item
        // is empty.
        EXPECT_EQ(p.user.readText(kPlayer, "", Role::Caption), "宝贝正在学习《" + item + "》");
    }
}

// A package made on Windows and unpacked here: folders and extensions in any letter case,
// names in raw GBK bytes (this file's literals are GBK) beside UTF-8 ones. Each lesson has
// its own frame count, so the movie tells which file it loaded.
TEST(LessonList, APackageFromWindowsListsEachLessonOnceAndPlaysItsOwnFile) {
    TestProgram p;
    // Returns the raw bytes of a fixture SWF, so writeRawNamedFile can store them under a
    // byte-exact name.
    auto lessonBytes = [](int frames) {
        const swf::Bytes movie = swf::makeFixtureMovie(lessonOf(frames));
        return std::string(movie.begin(), movie.end());
    };
    struct Lesson {
        std::string rawName;
        Text item;  // "" for a file that must not be listed
        int frames;
    };
    // The frame counts 3 to 12 differ from file to file, so totalFrames shows which file was
    // loaded.
    const Lesson lessons[] = {
        {"A.SWF", "A", 3},
        {"b.Swf", "b", 4},
        {"小兔子.swf", "小兔子", 5},                                          // raw GBK
        {reinterpret_cast<const char*>(u8"宝贝.swf"), "宝贝", 6},             // UTF-8
        {"x\\y.swf", "", 7},                                                // the path rule would split it
        {"熊猫.swf", "", 8},                                                  // raw GBK twin of ...
        {reinterpret_cast<const char*>(u8"熊猫.swf"), "熊猫", 9},             // ... this UTF-8 name
        {"c.SWF", "", 11},                                                    // its item would play ...
        {"c.swf", "c", 12},                                                   // ... this one
    };
    // The folder is written in upper case while kFolder is lower case, and the subject still finds
    // it.
    for (const Lesson& l : lessons) writeRawNamedFile("\\VELNOR\\SZ\\", l.rawName, lessonBytes(l.frames));
    // A real 10-frame file sits at the path the backslash name would split into, so opening it
    // would show in the reads.
    writeLesson("\\VELNOR\\SZ\\x\\y.swf", lessonOf(10));  // what the split name would open
    // The reads reported by the backend are compared against this path, with the letter case as
    // written.
    const std::filesystem::path package = p.folder() / "VELNOR" / "SZ";

    openSubject(p);
    const std::vector<Text> items = listedItems(p, kPlayer);
    // Nine files give six items: the backslash name is dropped, the GBK twin merges into its UTF-8
    // name, and c.SWF merges into c.swf.
    EXPECT_EQ(sorted(items), sorted({"A", "b", "小兔子", "宝贝", "熊猫", "c"}));
    for (const Lesson& l : lessons) {
        if (l.item.empty()) continue;
        SCOPED_TRACE(l.rawName);
        ASSERT_TRUE(p.user.doubleClickItem(kPlayer, kLessonList, indexOf(items, l.item)));
        MovieControl* movie = p.rt.movie({kPlayer, kMovie});
        // The last file read must be the exact raw name, and the frame count below confirms which
        // of two twins was loaded.
        EXPECT_EQ(p.backend.movieFilesRead().back(), (package / l.rawName).string());
        EXPECT_EQ(movie->totalFrames(), l.frames);
        EXPECT_TRUE(movie->isPlaying());
    }
    // Across every read, none of the left-out files and neither form of the split path was ever
    // opened.
    for (const std::string& read : p.backend.movieFilesRead()) {
        EXPECT_NE(read, (package / "x\\y.swf").string());
        EXPECT_NE(read, (package / "x" / "y.swf").string());
        EXPECT_NE(read, (package / "熊猫.swf").string());
        EXPECT_NE(read, (package / "c.SWF").string());
    }
}

TEST(LessonList, ALessonThatIsNoSwfLoadsNothingAndFreezesTheBar) {
    TestProgram p;
    // The idle movie moves the bar before any lesson starts.
    writeIdleMovie(lessonOf(1000));
    // Five thousand bytes of 'x' are not a SWF, yet the file is still listed and started.
    writeFileBytes(kFolder + "broken.swf", std::string(5000, 'x'));
    openSubject(p);
    p.user.advance(std::chrono::milliseconds(300));
    const int barBefore = p.user.readInt(kPlayer, kProgressBar, Role::Position);
    ASSERT_GT(barBefore, 0) << "the idle movie moved the bar";

    ASSERT_TRUE(p.user.doubleClickItem(kPlayer, kLessonList, 0));
    EXPECT_EQ(p.rt.movie({kPlayer, kMovie})->movie(), programFolder() + kFolder + "broken.swf");
    EXPECT_EQ(p.user.readText(kPlayer, "", Role::Caption), "宝贝正在学习《broken》");
    p.user.advance(std::chrono::milliseconds(500));
    // The bar keeps the idle movie's last position: the failed load neither resets it nor moves
    // it.
    EXPECT_EQ(p.user.readInt(kPlayer, kProgressBar, Role::Position), barBefore);
    // A failed load raises no message box.
    EXPECT_TRUE(p.backend.messages().empty());
}

// --- the online sample course --------------------------------------------------------------

bool isGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Walking the item by characters from its start lands exactly on byte 17.
bool noCharacterStraddlesTheColumn(const Text& item) {
    // i counts bytes from the start of the item; a GBK lead byte takes two bytes, any other byte
    // takes one.
    size_t i = 0;
    while (i < 16) i += isGbkLead(static_cast<unsigned char>(item[i])) ? 2 : 1;
    // i ends at 16 only when byte 16 begins a new character. With 15 ASCII bytes followed by a
    // lead byte, i goes from 15 to 17 and the check fails.
    return i == 16;
}

TEST(SampleCourse, FiftyEightItemsOfATitleColumnAndAnAddress) {
    const std::vector<Text>& items = forms::sampleCourseItems();
    ASSERT_EQ(items.size(), 58u);
    std::set<Text> titles, addresses;
    for (const Text& item : items) {
        SCOPED_TRACE(item);
        // The title column is the first 16 bytes, and the address runs from 1-based position 17 to
        // the end, which is the same split as substr(16) in the playback tests.
        const Text column = textLeft(item, 16);
        const Text address = textMid(item, 17, textLength(item));
        EXPECT_TRUE(noCharacterStraddlesTheColumn(item));
        // An rfind at position 0 checks only the prefix.
        EXPECT_EQ(address.rfind("http://", 0), 0u);
        EXPECT_EQ(textRight(address, 4), ".swf");
        EXPECT_EQ(address.find(' '), Text::npos);
        titles.insert(column);
        addresses.insert(address);
    }
    // Every title column and every address differs from all the others.
    EXPECT_EQ(titles.size(), 58u);
    EXPECT_EQ(addresses.size(), 58u);
}

TEST(SampleCourse, TitlesSitInTheirColumnByByteCount) {
    const std::vector<Text>& items = forms::sampleCourseItems();
    const std::pair<int, Text> cases[] = {
        {0, "小故事爸妈吵架了"},       // 16 bytes: no space
        {22, "看父相子（故事  "},       // unclosed bracket kept
        {39, "学拼音 第十二课 "},       // 15 bytes: one space
        {40, "拼音-shi        "},
        {53, "喜羊羊灰太狼找茬"},
        {57, "拉拉钓鱼        "},
    };
    // Each index is the item's position in the stored order; columns shorter than 16 bytes are
    // padded with spaces.
    for (const auto& [index, column] : cases) EXPECT_EQ(textLeft(items[static_cast<size_t>(index)], 16), column) << index;
}

TEST(SampleCourse, StartingAnItemPlaysItsAddressAndKeepsTheTitle) {
    TestProgram p;
    p.start();
    ASSERT_TRUE(p.rt.loadWindow(kSample));
    p.user.settle();
    const Text title = p.user.readText(kSample, "", Role::Caption);
    // The indices go out of order, so each start replaces an item that is already playing.
    for (int index : {39, 53, 0}) {
        SCOPED_TRACE(index);
        const Text item = p.rt.listItemText({kSample, kLessonList}, index);
        ASSERT_TRUE(p.user.doubleClickItem(kSample, kLessonList, index));
        // The address is the item from byte 16 on, with the column dropped and nothing trimmed.
        EXPECT_EQ(p.program.state.onlineMovieUrl, item.substr(16));
        EXPECT_EQ(p.rt.movie({kSample, kMovie})->movie(), item.substr(16));
        // Starting an item leaves the window caption as it was when the window opened.
        EXPECT_EQ(p.user.readText(kSample, "", Role::Caption), title);
    }
}

}  // namespace
}  // namespace velnor::testing
