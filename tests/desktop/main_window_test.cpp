// The real program's MainWindow on the desktop backend: where and how it shows, that its
// units are drawn where the description puts them, and the exit prompt.
#include <cstdlib>
#include <optional>

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSvgRenderer>
#include <QtTest/QTest>

#include "app/program_entry.h"
#include "forms/window_descriptions.h"
#include "platform/files/program_folder.h"
#include "platform/runtime/process_exit.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/desktop_program.h"
#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

QImage storyMapAlone() {
    QSvgRenderer svg(QStringLiteral(VELNOR_ART_FOLDER "/story_map.svg"));
    QImage map(1120, 700, QImage::Format_RGB32);
    map.fill(Qt::white);
    QPainter painter(&map);
    svg.render(&painter, QRectF(0, 0, 1120, 700));
    return map;
}

// The map at `area` with a picture drawn over it: stretched to the area, or fitted into it
// keeping its proportions and centred, as picture buttons place theirs.
QImage pictureOverMap(const QImage& map, QRect area, const std::string& picture, bool fitted) {
    QImage result = map.copy(area);
    QSvgRenderer svg(QString::fromStdString(VELNOR_ART_FOLDER "/" + picture));
    QRect target(0, 0, area.width(), area.height());
    if (fitted) {
        QSize size = svg.defaultSize().scaled(area.size(), Qt::KeepAspectRatio);
        target = QRect((area.width() - size.width()) / 2, (area.height() - size.height()) / 2, size.width(), size.height());
    }
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, target);
    return result;
}

TEST_F(DesktopProgram, MainWindowShowsTheMapWithItsUnitsInTheirPlaces) {
    startProgram(program);
    QWidget* top = rig.backend.windowWidget(forms::kMainWindow);
    waitUntilShown(top);

    // 1120 x 700, borderless, at the top of the screen and centred across it.
    QRect screen = top->screen()->geometry();
    EXPECT_EQ(top->geometry(), QRect((screen.width() - 1120) / 2, 0, 1120, 700));
    EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);
    // Its own icon: the 128 x 128 family picture of its description, kept after the
    // start steps have handed the 48 x 48 logo to setTrayIcon.
    EXPECT_TRUE(top->windowIcon().availableSizes().contains(QSize(128, 128)));
    const QImage icon = top->windowIcon().pixmap(QSize(128, 128)).toImage().convertToFormat(QImage::Format_ARGB32);
    QImage family(128, 128, QImage::Format_ARGB32);
    family.fill(Qt::transparent);
    QPainter painter(&family);
    QSvgRenderer(QStringLiteral(VELNOR_ART_FOLDER "/icon_family.svg")).render(&painter);
    painter.end();
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_LT(meanDifference(icon, family), 2.0) << "the window's icon is the family picture";
    EXPECT_EQ(music.started, 1);

    // The screen itself, where the window lies.
    QImage shot;
    double fromBlank = 0;
    while (fromBlank < 10) {  // until the first frame has reached the screen
        settle();
        shot = top->screen()->grabWindow(0).toImage().copy(top->geometry()).convertToFormat(QImage::Format_RGB32);
        QImage blank(shot.size(), QImage::Format_RGB32);
        blank.fill(shot.pixel(0, 0));
        fromBlank = meanDifference(shot, blank);
    }
    if (const char* keep = std::getenv("VELNOR_SCREENSHOT")) shot.save(QString::fromLocal8Bit(keep));

    // Every sampled unit's widget lies at the description's rectangle, and at that rectangle
    // the screen shows the unit drawn over the map: the picture units exactly as their
    // pictures placed there, and the subject tags, banner, clock and links unlike the
    // bare map below them (the map paints the top-bar buttons itself, in the same places).
    const QImage map = storyMapAlone();
    const char* topBar[] = {"按钮8", "按钮7", "按钮6", "按钮5", "按钮4", "按钮3", "更多按钮2", "使用帮助", "家长管理", "退出"};
    const char* onMapNames[] = {"图片框1", "时间标签1", "超级链接框1", "超级链接框2", "英文儿歌", "英语游戏", "语文游戏",
                                "数学游戏", "涂色拼图", "童话故事", "益智游戏", "学拼音", "中文童谣", "识字", "小故事",
                                "中文儿歌", "学古诗", "学英语"};
    std::vector<const char*> sampled(std::begin(topBar), std::end(topBar));
    sampled.insert(sampled.end(), std::begin(onMapNames), std::end(onMapNames));
    for (const char* name : sampled) {
        SCOPED_TRACE(name);
        QWidget* w = unit(name);
        ASSERT_NE(w, nullptr);
        Rect r = modelRect(name);
        QRect expected(r.left, r.top, r.width, r.height);
        EXPECT_EQ(QRect(w->mapTo(top, QPoint(0, 0)), w->size()), expected);
        EXPECT_TRUE(w->isVisible());
        const UnitDesc* d = forms::mainWindow().findUnit(gbk(name));
        if (d->kind == UnitKind::Button) {
            EXPECT_LT(meanDifference(shot.copy(expected), pictureOverMap(map, expected, d->picture, true)), 1.0);
        } else if (d->kind == UnitKind::PictureBox) {
            EXPECT_LT(meanDifference(shot.copy(expected), pictureOverMap(map, expected, d->picture, false)), 1.0);
        }
    }
    for (const char* name : onMapNames) {
        SCOPED_TRACE(name);
        Rect r = modelRect(name);
        QRect expected(r.left, r.top, r.width, r.height);
        EXPECT_GT(meanDifference(shot.copy(expected), map.copy(expected)), 4.0);
    }
    // The map itself shows where no unit lies: the sea at the bottom right corner.
    QRect sea(1040, 620, 60, 60);
    EXPECT_LT(meanDifference(shot.copy(sea), map.copy(sea)), 4.0);

    // The parental panel starts hidden; the clock reads 00:00:00.
    EXPECT_FALSE(unit("家长分组框1")->isVisible());
    EXPECT_EQ(rig.rt.readText({forms::kMainWindow, gbk("时间标签1")}, Role::Caption), gbk("00:00:00"));
}

TEST_F(DesktopProgram, ExitPromptCancelKeepsTheWindowAndOkEndsTheProgram) {
    startProgram(program);
    QWidget* top = rig.backend.windowWidget(forms::kMainWindow);
    waitUntilShown(top);

    boxes.answerNext(QMessageBox::Cancel);
    QTest::mouseClick(unit("退出"), Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("是否离开青禾星语学习互动乐园！"));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.buttons.size(), 2);
    EXPECT_EQ(box.defaultButton, QMessageBox::Cancel);
    settle();
    EXPECT_TRUE(rig.rt.isWindowCreated(forms::kMainWindow));
    EXPECT_TRUE(top->isVisible());
    EXPECT_FALSE(exitCode.has_value());

    boxes.answerNext(QMessageBox::Ok);
    QPointer<QWidget> gone = top;
    QTest::mouseClick(unit("退出"), Qt::LeftButton);
    EXPECT_FALSE(rig.rt.isWindowCreated(forms::kMainWindow));
    finishProgram(program);
    EXPECT_EQ(exitCode, 0);
    settle();
    EXPECT_TRUE(gone.isNull());
}

}  // namespace
}  // namespace velnor::testing
