// The player window on the desktop backend: a subject with two lessons opens it in its
// windowed layout with both lessons listed and the control bar drawn; full screen and back.
#include <cstdlib>

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QtTest/QTest>

#include "tests/desktop/desktop_program.h"
#include "tests/support/lesson_files.h"

namespace velnor::testing {
namespace {

// A shot of the window kept for a person to look at when VELNOR_SCREENSHOT_DIR is set.
void keepShot(QWidget* window, const char* name) {
    if (const char* dir = std::getenv("VELNOR_SCREENSHOT_DIR"))
        window->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// How far a region of a picture is from being one flat colour.
double spread(const QImage& image) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(image.pixel(image.width() / 2, 0));
    return meanDifference(image.convertToFormat(QImage::Format_RGB32), flat);
}

TEST_F(DesktopProgram, ASubjectWithTwoLessonsOpensThePlayerWhichGoesFullScreenAndBack) {
    writeLesson(gbk("\\velnor\\sz\\小兔子.swf"), lessonOf(100));
    writeLesson(gbk("\\velnor\\sz\\abc.swf"), lessonOf(50));
    startProgram(program);
    waitUntilShown(rig.backend.windowWidget(forms::kMainWindow));

    QTest::mouseClick(unit("识字"), Qt::LeftButton);
    settle();
    QWidget* player = rig.backend.windowWidget(forms::kPlayerWindow);
    ASSERT_NE(player, nullptr);
    waitUntilShown(player);
    EXPECT_FALSE(rig.backend.windowWidget(forms::kMainWindow)->isVisible());

    const QRect screen = player->screen()->geometry();
    const int w = screen.width();
    const int h = screen.height();
    const char* pw = forms::kPlayerWindow;

    // Windowed: W x (H - 40) at the corner, the list in the right-hand column.
    EXPECT_EQ(player->geometry(), QRect(0, 0, w, h - 40));
    EXPECT_FALSE(player->windowFlags() & Qt::FramelessWindowHint);
    auto* list = qobject_cast<QListWidget*>(unit("播放列表框", pw));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    QStringList names{list->item(0)->text(), list->item(1)->text()};
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("abc"), QStringLiteral("小兔子")}));
    EXPECT_EQ(QRect(list->mapTo(player, QPoint(0, 0)), list->size()), QRect(w - 206, 0, 200, h - 60));

    // The control bar is drawn with its buttons at the bottom left, under the movie.
    settle();
    const Rect bar = modelRect("分组框1", pw);
    EXPECT_EQ(bar.top, h - 112);
    const QImage windowed = player->grab().toImage();
    EXPECT_GT(spread(windowed.copy(bar.left + 8, bar.top + 8, 160, 40)), 10.0) << "buttons drawn on the bar";
    EXPECT_TRUE(unit("停止", pw)->isVisible());
    EXPECT_FALSE(unit("显示列表", pw)->isVisible());
    keepShot(player, "player-windowed");

    // Full screen: the whole screen, no frame, the list hidden and its button at the right.
    QTest::mouseClick(unit("全屏", pw), Qt::LeftButton);
    settle();
    EXPECT_EQ(player->geometry(), screen);
    EXPECT_TRUE(player->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(list->isVisible());
    QWidget* showList = unit("显示列表", pw);
    EXPECT_TRUE(showList->isVisible());
    EXPECT_EQ(showList->mapTo(player, QPoint(0, 0)), QPoint(w - 40, 40));
    // The control strip lies above the full-screen movie: its buttons are drawn there.
    settle();
    const QImage full = player->grab().toImage();
    EXPECT_GT(spread(full.copy(w - 168, 4, 168, 40)), 10.0) << "control strip drawn over the movie";
    keepShot(player, "player-full-screen");

    QTest::mouseClick(showList, Qt::LeftButton);
    settle();
    EXPECT_TRUE(list->isVisible());

    // And back: the windowed layout again, the list in its column.
    QTest::mouseClick(unit("全屏", pw), Qt::LeftButton);
    settle();
    EXPECT_EQ(player->geometry(), QRect(0, 0, w, h - 40));
    EXPECT_FALSE(player->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(showList->isVisible());
    EXPECT_EQ(QRect(list->mapTo(player, QPoint(0, 0)), list->size()), QRect(w - 206, 0, 200, h - 60));
}

}  // namespace
}  // namespace velnor::testing
