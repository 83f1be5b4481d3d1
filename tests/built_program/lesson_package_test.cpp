// The README's lesson instruction followed literally on the built program: a lesson
// package, made on Windows and unpacked here, has its whole velnor folder copied into the
// program folder; the child opens the subject and plays every lesson with 下一个.
#include <fstream>
#include <map>
#include <set>

#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "forms/window_descriptions.h"
#include "tests/built_program/built_program.h"
#include "tests/built_program/unit_places.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/platform/movie_engine/lesson_package.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor::testing {
namespace {

constexpr int kDeadlineMs = 60000;  // the engine's first start on a busy machine
constexpr int kFrames = 20;

struct PackagedLesson {
    std::string fileName;  // raw file-system bytes
    QString item;          // as listed; empty for a name that must not be listed
    int stopFrame;         // the lesson halts there, so the picture tells which file plays
    bool rawGbk = false;
};

// Names of every form a package brings: letter cases, raw GBK, UTF-8, a backslash.
const std::vector<PackagedLesson> kLessons = {
    {"A.SWF", "A", 4},
    {"b.Swf", "b", 7},
    {"\xD0\xA1\xCD\xC3\xD7\xD3.swf", QStringLiteral("小兔子"), 10, true},  // 小兔子 in raw GBK bytes
    {"宝贝.swf", QStringLiteral("宝贝"), 13},                          // UTF-8
    {"x\\y.swf", {}, 16},
};

// A fixture lesson (tools/swfgen) of kFrames frames that halts at `stopFrame`.
void writeFixtureLesson(const std::filesystem::path& file, int stopFrame) {
    swf::FixtureOptions options;
    options.frames = kFrames;
    options.stopFrame = stopFrame;
    const swf::Bytes movie = swf::makeFixtureMovie(options);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
}

void writePackage(const std::filesystem::path& subjectFolder) {
    std::filesystem::create_directories(subjectFolder);
    for (const PackagedLesson& lesson : kLessons) writeFixtureLesson(subjectFolder / lesson.fileName, lesson.stopFrame);
}

// The lesson name in a player title "宝贝正在学习《name》"; nullopt for another title.
std::optional<QString> lessonInTitle(const QString& title) {
    const QString head = QStringLiteral("宝贝正在学习《");
    if (!title.startsWith(head) || !title.endsWith(QStringLiteral("》"))) return std::nullopt;
    return title.mid(head.size(), title.size() - head.size() - 1);
}

// Starts the program and opens 识字; the player's window, or nullopt (with a failure
// reported) when it did not come.
std::optional<ShownWindow> openSubject(BuiltProgram& app) {
    app.start();
    const auto main = app.waitForWindow([](const ShownWindow& w) { return w.title == kProgramTitle; }, kDeadlineMs);
    EXPECT_TRUE(main.has_value()) << app.errors().toStdString();
    if (!main) return std::nullopt;
    app.click(main->id, unitCentre(forms::mainWindow(), "识字"));
    // PlayerWindow takes the product line as its title: the program's name and its version.
    const auto player = app.waitForWindow(
        [&](const ShownWindow& w) { return w.title.startsWith(kProgramTitle) && w.title != kProgramTitle; }, kDeadlineMs);
    EXPECT_TRUE(player.has_value()) << "PlayerWindow";
    return player;
}

// The movie area of the windowed layout: left of the list column, above the bar.
QRect movieArea() {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return QRect(0, 0, screen.width() - 206, screen.height() - 113);
}

QPoint nextButton() { return playerBarButtonCentre("下一个", QGuiApplication::primaryScreen()->size().height()); }

// Presses 下一个 and waits for the title to name a lesson not in `played`; that lesson,
// or nullopt (with a failure reported).
std::optional<QString> startNextLesson(BuiltProgram& app, const ShownWindow& player, const std::set<QString>& played) {
    app.click(player.id, nextButton());
    std::optional<QString> item;
    const bool started = QTest::qWaitFor(
        [&] {
            item = lessonInTitle(app.titleOf(player.id));
            return item && !played.contains(*item);
        },
        kDeadlineMs);
    EXPECT_TRUE(started) << "lesson " << played.size() + 1 << " starts; title " << app.titleOf(player.id).toStdString()
                         << (app.waitForExit(0) ? "; the program has ended" : "")
                         << "; the program said: " << app.errors().toStdString();
    return started ? item : std::nullopt;
}

// Waits until the movie area shows the fixture lesson halted at `stopFrame`.
void expectFixtureHaltsAt(BuiltProgram& app, const QString& item, int stopFrame) {
    double shown = -1;
    const bool reached = QTest::qWaitFor(
        [&] {
            shown = shownFixtureFrame(BuiltProgram::screen().copy(movieArea()), kFrames);
            return std::abs(shown - stopFrame) <= 1.0;
        },
        kDeadlineMs);
    EXPECT_TRUE(reached) << item.toStdString() << " shows frame " << shown << ", its file halts at " << stopFrame
                         << "; the program said: " << app.errors().toStdString();
}

// Follows the instruction, opens 识字 and starts every item with 下一个: each listed item
// starts, and each lesson's picture runs to the frame where its own file halts, raw GBK
// names included.
void playPackageWithNext() {
    BuiltProgram app;
    TempFolder unpacked;
    writePackage(unpacked.path() / "VELNOR" / "SZ");
    // "Copy a lesson package's whole velnor folder into the program folder".
    std::filesystem::copy(unpacked.path() / "VELNOR", app.folder() / "VELNOR", std::filesystem::copy_options::recursive);

    const auto player = openSubject(app);
    ASSERT_TRUE(player.has_value());
    std::map<QString, const PackagedLesson*> lessonOf;
    for (const PackagedLesson& lesson : kLessons)
        if (!lesson.item.isEmpty()) lessonOf[lesson.item] = &lesson;

    std::set<QString> played;
    for (std::size_t i = 0; i < lessonOf.size(); ++i) {
        const std::optional<QString> item = startNextLesson(app, *player, played);
        ASSERT_TRUE(item.has_value());
        ASSERT_TRUE(lessonOf.contains(*item)) << "an item that is no lesson: " << item->toStdString();
        played.insert(*item);
        // It plays: from frame 1 up to the frame where this very file halts.
        expectFixtureHaltsAt(app, *item, lessonOf[*item]->stopFrame);
        if (const char* dir = std::getenv("VELNOR_SCREENSHOT_DIR"))
            BuiltProgram::screen().save(QString::fromLocal8Bit(dir) + QStringLiteral("/built-lesson-%1.png").arg(i + 1));
    }
    EXPECT_EQ(played.size(), lessonOf.size());

    // One more 下一个 goes past the list's end: the list held these lessons and no more.
    app.click(player->id, nextButton());
    EXPECT_TRUE(QTest::qWaitFor([&] { return lessonInTitle(app.titleOf(player->id)) == QString(); }, kDeadlineMs))
        << app.titleOf(player->id).toStdString();
    EXPECT_FALSE(app.errors().contains(QStringLiteral("y.swf"))) << "the skipped name is never opened";
}

TEST(BuiltProgram, ALessonPackageCopiedAsTheReadmeSaysListsEveryNameAndPlaysItsLessons) {
    playPackageWithNext();
}

// A second package copied in another letter case beside the first: velnor/sz holds a
// lesson and some of the files that the second package's lesson B2 loads, VELNOR/SZ holds
// B2 and the rest. On Windows they are one folder: B2 plays, and every file it asks for
// by a relative address arrives from whichever folder holds it; nothing beside them.
TEST(BuiltProgram, ALessonOfAPackageInASecondLetterCasePlaysWithTheFilesOfBothFolders) {
    BuiltProgram app;
    const std::filesystem::path lower = app.folder() / "velnor" / "sz";
    const std::filesystem::path upper = app.folder() / "VELNOR" / "SZ";
    // The package (lesson_package.h) in VELNOR/SZ; the file it must never read goes beside it.
    writeLessonPackage((app.folder() / "VELNOR").string(), "SZ");
    std::filesystem::rename(upper / "main.swf", upper / "B2.SWF");
    std::filesystem::create_directories(lower);
    std::filesystem::rename(upper / "data", lower / "data");  // asked for as DATA/Lesson.XML
    std::filesystem::rename(upper / "tone.mp3", lower / "tone.mp3");
    constexpr int kFirstStops = 7;
    writeFixtureLesson(lower / "a.swf", kFirstStops);

    const auto player = openSubject(app);
    ASSERT_TRUE(player.has_value());
    std::set<QString> played;
    for (int i = 0; i < 2; ++i) {
        const std::optional<QString> item = startNextLesson(app, *player, played);
        ASSERT_TRUE(item.has_value());
        played.insert(*item);
        if (*item == QStringLiteral("a")) {
            expectFixtureHaltsAt(app, *item, kFirstStops);
            continue;
        }
        ASSERT_EQ(*item, QStringLiteral("B2"));
        PackageSquares squares;
        const bool whole = QTest::qWaitFor(
            [&] {
                squares = packageSquaresIn(BuiltProgram::screen().copy(movieArea()));
                return squares.all();
            },
            kDeadlineMs);
        EXPECT_TRUE(whole) << "B2's picture: variables by its _url " << squares.loaded[0] << ", xml " << squares.loaded[1]
                           << ", sound " << squares.loaded[2] << ", part by loadMovie " << squares.loaded[3]
                           << "; the program said: " << app.errors().toStdString();
        if (const char* dir = std::getenv("VELNOR_SCREENSHOT_DIR"))
            BuiltProgram::screen().save(QString::fromLocal8Bit(dir) + QStringLiteral("/built-twin-package.png"));
        QTest::qWait(500);
        EXPECT_FALSE(packageSquaresIn(BuiltProgram::screen().copy(movieArea())).outsideRead)
            << "a file beside the folders was read";
    }
    EXPECT_EQ(played, (std::set<QString>{QStringLiteral("a"), QStringLiteral("B2")}));
    EXPECT_FALSE(app.errors().contains(QStringLiteral("cannot play"))) << app.errors().toStdString();
}

}  // namespace
}  // namespace velnor::testing
