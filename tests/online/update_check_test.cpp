// The update check at start-up against a loopback update server: the version test, the
// page's fields, pages that fail, and UpdateWindow opened once with what it shows.
#include <gtest/gtest.h>

#include "tests/online/update_rig.h"

namespace velnor::testing {
namespace {

using namespace forms::update_units;

// Each row pairs the id a page names with whether UpdateWindow opens, and the rows follow a text
// comparison with 40011. '5' and '400110' sort after it and open, while '4001', '100000' and 40011
// itself do not. A trailing CR LF still opens, but a leading blank or CR LF sorts low and does
// not. The id is stored exactly as the page gave it.
TEST(UpdateCheck, VersionTestAgainstTheProgramsOwnId) {
    struct Row {
        std::string pageId;
        bool opens;
    } rows[] = {
        {"40012", true},      {"5", true},           {"400110", true},  {"40011\r\n", true},
        {"40011", false},     {"4001", false},       {"100000", false},  // 1 sorts before 4
        {" 40012", false},    {"\r\n40012", false},  {"", false},
    };
    // Each row gets a fresh rig. MainWindow stays open and no message box appears whichever way
    // the check goes.
    for (const Row& row : rows) {
        UpdateRig rig;
        rig.servePage(pageNaming(row.pageId));
        rig.p.start();
        EXPECT_EQ(rig.p.user.isOpen(kUpdate), row.opens) << "[" << row.pageId << "]";
        EXPECT_EQ(rig.p.program.state.latestVersionId, row.pageId);
        EXPECT_TRUE(rig.p.user.isOpen(kMain));
        EXPECT_TRUE(rig.p.backend.messages().empty());
    }
}

// Each field is taken from between its bracket tags wherever they stand; the page is served as
// UTF-8 and the fields compared as GBK. Only the first occurrence of a field counts. A tag left
// unclosed or closed before it opens gives an empty field, CR LF and blanks survive, and the
// shorter tag does not match inside the longer one. A character with no GBK form cuts the page
// there, losing every field after it.
TEST(UpdateCheck, ReadsEachFieldFromAnywhereInThePage) {
    struct Row {
        const char* what;
        std::string page;  // UTF-8
        Text version, id, url, notes;  // GBK
    } rows[] = {
        {"any order, text around",
         utf8(u8"x[更新内容]n[/更新内容]y[下载地址]http://h/u[/下载地址][版本识别]40011[/版本识别][版本]正式版[/版本]z"),
         "正式版", "40011", "http://h/u", "n"},
        {"a field written twice: the first counts",
         utf8(u8"[版本]a[/版本][版本]b[/版本][版本识别]1[/版本识别][版本识别]2[/版本识别]"), "a", "1", "", ""},
        {"unclosed, closed before opening, empty",
         utf8(u8"[版本]4.0.12 [/下载地址]x[下载地址]y[更新内容][/更新内容]"), "", "", "", ""},
        {"multi-line notes keep CR LF and blanks",
         utf8(u8"[更新内容] 第一行\r\n第二行\r\n[/更新内容]"), "", "", "", " 第一行\r\n第二行\r\n"},
        {"[版本] is not the start of [版本识别]", utf8(u8"[版本识别]40011[/版本识别]"), "", "40011", "", ""},
        {"a character without a GBK form ends the page",
         utf8(u8"[版本]v[/版本][更新内容]好\U0001F600后[/更新内容][下载地址]u[/下载地址]"), "v", "", "", ""},
        {"no page at all", "", "", "", "", ""},
    };
    for (const Row& row : rows) {
        UpdateRig rig;
        rig.servePage(row.page);
        rig.p.start();
        const ProgramState& s = rig.p.program.state;
        EXPECT_EQ(s.latestVersionText, row.version) << row.what;
        EXPECT_EQ(s.latestVersionId, row.id) << row.what;
        EXPECT_EQ(s.updateDownloadUrl, row.url) << row.what;
        EXPECT_EQ(s.updateNotes, row.notes) << row.what;
        // None of these pages names an id above 40011, so the window never opens.
        EXPECT_FALSE(rig.p.user.isOpen(kUpdate)) << row.what;
    }
}

// The read can fail four ways: nothing listens, the server accepts and never answers, an error
// status carries a body naming a newer id, or the body has 2 << 20 = 2097152 blanks of padding. In
// each case start-up ends with MainWindow open, no UpdateWindow, no id or notes stored and no
// message.
TEST(UpdateCheck, AFailedReadOpensNothingAndSaysNothing) {
    struct Row {
        const char* what;
        void (*serve)(UpdateRig&);
    } rows[] = {
        {"nothing listens", [](UpdateRig&) { forms::overrideUpdatePageAddress("http://127.0.0.1:1/velnor/update.html"); }},
        {"the server accepts and never answers",
         [](UpdateRig& r) { r.server.set(kPagePath, {200, "", "", true}); }},
        {"an error page, even one that names a newer version",
         [](UpdateRig& r) { r.server.set(kPagePath, {500, pageNaming("40012")}); }},
        {"a page far too large", [](UpdateRig& r) { r.servePage(pageNaming("40012") + std::string(2 << 20, ' ')); }},
    };
    for (const Row& row : rows) {
        UpdateRig rig;
        row.serve(rig);
        rig.p.start();  // returns: the read gives up within its time-out
        EXPECT_TRUE(rig.p.user.isOpen(kMain)) << row.what;
        EXPECT_FALSE(rig.p.user.isOpen(kUpdate)) << row.what;
        EXPECT_TRUE(rig.p.program.state.latestVersionId.empty()) << row.what;
        EXPECT_TRUE(rig.p.program.state.updateNotes.empty()) << row.what;
        EXPECT_TRUE(rig.p.backend.messages().empty()) << row.what;
    }
}

// A page naming 40012 opens UpdateWindow just once. The server counts two requests because
// creating the window reads the page again, and the captions show what that second read gave.
TEST(UpdateWindow, OpensOnceAndShowsItsOwnReadingOfThePage) {
    UpdateRig rig;
    rig.servePage(pageNaming("40012", "http://h/setup.exe"));
    rig.p.start();
    ASSERT_TRUE(rig.p.user.isOpen(kUpdate));
    EXPECT_EQ(rig.server.requestCount(), 2) << "the window's creation read the page again";
    int updateWindows = 0;
    // Counts the open windows whose description carries the update window's name, so a second
    // instance would make this 2.
    for (const Window* w : rig.p.rt.openWindows()) updateWindows += w->desc->name == kUpdate;
    EXPECT_EQ(updateWindows, 1);

    auto caption = [&](const char* unit) { return rig.p.user.readText(kUpdate, unit, Role::Caption); };
    EXPECT_EQ(caption(kCurrentVersion), "当前版本：青禾星语学习互动乐园4.0.11 正式版");
    EXPECT_EQ(caption(kLatestVersion), "最新版本：青禾星语学习互动乐园4.0.12 正式版");
    EXPECT_EQ(rig.p.user.readText(kUpdate, kNotes, Role::Content), "1、新增课程\r\n2、修正错误");
    // Before any download, the progress text is empty, the bar stands at 0, the download button is
    // enabled and the window stays above others.
    EXPECT_EQ(caption(kProgressText), "");
    EXPECT_EQ(rig.barPosition(), 0);
    EXPECT_FALSE(rig.p.user.readBool(kUpdate, kDownloadButton, Role::Disabled));
    EXPECT_TRUE(rig.p.user.readBool(kUpdate, "", Role::AlwaysOnTop));
}

// A leftover update program is deleted only when a newer id opens the window. With 40012 the file
// is gone; with 40011 it stays.
TEST(UpdateWindow, DeletesALeftoverUpdateProgramOnlyWhenItOpens) {
    for (bool newer : {true, false}) {
        UpdateRig rig;
        writeFile(rig.storedProgram(), "old update program");
        rig.servePage(pageNaming(newer ? "40012" : "40011"));
        rig.p.start();
        EXPECT_EQ(rig.p.user.isOpen(kUpdate), newer);
        EXPECT_EQ(std::filesystem::exists(rig.storedProgram()), !newer);
    }
}

}  // namespace
}  // namespace velnor::testing
