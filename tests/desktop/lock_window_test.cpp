// The study-time lock on the desktop: a limit typed into the parental panel locks the
// screen a minute after a subject opened; the lock covers the screen, keeps its place
// against Esc, Alt+F4 and close requests, lies above an update window left open and keeps
// input from it, shows its messages above itself and gives way to the parental password.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

#include "forms/web_addresses.h"
#include "tests/desktop/desktop_program.h"
#include "tests/platform/net/tiny_http_server.h"
#include "tests/support/lesson_files.h"

namespace velnor::testing {
namespace {

const char* const kLock = forms::kLockWindow;

void keepShot(const QImage& shot, const char* name) {
    if (const char* dir = std::getenv("VELNOR_SCREENSHOT_DIR")) shot.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

QImage screenShot(QWidget* on) {
    settle();
    return on->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

class DesktopLock : public DesktopProgram {
protected:
    void SetUp() override {
        writeLesson("\\velnor\\sz\\a.swf", lessonOf(100));
        std::filesystem::create_directories(folder.path() / "fne");
        std::ofstream(folder.path() / "fne" / "peizi.ini", std::ios::binary) << gbk("[家长密码]\r\n密码=958274\r\n");
    }

    QWidget* lock() { return rig.backend.windowWidget(kLock); }

    // Runs the event loop until the lock is on the screen; false when it is not by `ms`.
    bool waitForLock(int ms) {
        return QTest::qWaitFor([this] { return lock() && lock()->isVisible(); }, ms) &&
               QTest::qWaitForWindowExposed(lock());
    }

    // Answers the next message box with OK once it is on the screen, after noting what the
    // screen shows where the box lies.
    void answerOnScreen() {
        rig.backend.setMessageBoxObserver([this](QMessageBox& box) {
            QTimer::singleShot(0, &box, [this, &box] {
                while (!QTest::qWaitForWindowExposed(&box)) {
                }
                QTest::qWait(200);  // let the window system stack and draw it
                const QImage screen = screenShot(&box);
                const QImage drawn = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
                const QRect where(box.mapToGlobal(QPoint(0, 0)), box.size());
                boxText = box.text();
                boxOnScreen = meanDifference(screen.copy(where), drawn) < 3.0;
                keepShot(screen, "lock-message");
                box.button(QMessageBox::Ok)->click();
            });
        });
    }

    QString boxText;
    bool boxOnScreen = false;
};

TEST_F(DesktopLock, AOneMinuteLimitLocksTheScreenUntilTheParentalPassword) {
    startProgram(program);
    QWidget* main = rig.backend.windowWidget(forms::kMainWindow);
    waitUntilShown(main);

    // 家长管理 shows the panel, then the reminder about the default password.
    QTest::mouseClick(unit("家长管理"), Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("请星语禾青修改家长密码！"));
    EXPECT_TRUE(unit("家长分组框1")->isVisible());
    keepShot(main->grab().toImage(), "panel");

    // One minute typed into the minutes box and saved with the prefilled default password.
    QTest::keyClicks(unit("时间编辑框1"), "1");
    QTest::mouseClick(unit("设定保存按钮1"), Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("设置保存成功！"));
    EXPECT_FALSE(unit("家长分组框1")->isVisible());

    QTest::mouseClick(unit("识字"), Qt::LeftButton);
    settle();
    ASSERT_NE(rig.backend.windowWidget(forms::kPlayerWindow), nullptr);
    EXPECT_EQ(rig.rt.readInt({forms::kPlayerWindow, gbk("时钟2")}, Role::Interval), 60000);
    ASSERT_TRUE(waitForLock(75000)) << "the lock shows when the minute is up";

    // The lock covers the screen above everything, its frame centred, the usage time in it.
    const QRect screen = lock()->screen()->geometry();
    EXPECT_EQ(lock()->geometry(), screen);
    EXPECT_TRUE(lock()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(lock()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(lock()->windowState() & Qt::WindowFullScreen) << "asked of the window system too";
    QWidget* frame = unit("分组框1", kLock);
    EXPECT_EQ(QRect(frame->mapTo(lock(), QPoint(0, 0)), frame->size()),
              QRect(screen.width() / 2 - 172, screen.height() / 2 - 108, 344, 216));
    EXPECT_TRUE(rig.rt.readText({kLock, gbk("标签3")}, Role::Caption).starts_with("00:01:"));
    EXPECT_EQ(rig.backend.windowWidget(forms::kPlayerWindow), nullptr);
    EXPECT_FALSE(main->isVisible());
    const QImage locked = screenShot(lock());
    keepShot(locked, "lock");
    EXPECT_LT(meanDifference(locked.copy(screen), lock()->grab().toImage().convertToFormat(QImage::Format_RGB32)), 3.0)
        << "the screen shows the lock and nothing else";
    EXPECT_TRUE(unit("编辑框1", kLock)->hasFocus()) << "the password can be typed at once";

    // Esc, Alt+F4 and a close request from the window system leave it.
    QTest::keyClick(lock(), Qt::Key_Escape);
    QTest::keyClick(lock(), Qt::Key_F4, Qt::AltModifier);
    lock()->close();
    settle();
    ASSERT_TRUE(rig.rt.isWindowCreated(kLock));
    EXPECT_TRUE(lock()->isVisible());

    // A wrong password: its message shows above the lock, and the lock stays.
    answerOnScreen();
    auto* password = qobject_cast<QLineEdit*>(unit("编辑框1", kLock));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    QTest::keyClicks(password, "123");
    QTest::keyClick(password, Qt::Key_Return);  // Enter presses 确定解除
    EXPECT_EQ(boxText, QStringLiteral("您输入的密码不正确！"));
    EXPECT_TRUE(boxOnScreen) << "the message box is seen above the lock";
    settle();
    EXPECT_TRUE(rig.rt.isWindowCreated(kLock));

    // The right one brings MainWindow back, enabled.
    QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(password, Qt::Key_Backspace);
    QTest::keyClicks(password, "958274");
    QTest::mouseClick(unit("按钮1", kLock), Qt::LeftButton);
    settle();
    EXPECT_FALSE(rig.rt.isWindowCreated(kLock));
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isEnabled());
    keepShot(screenShot(main), "unlocked");
}

// The X window that a click at this point of the screen reaches: the topmost one there.
// (Not mousemove --sync: it waits long when the pointer is already at the point.)
QString windowAtPoint(QPoint global) {
    const QString x = QString::number(global.x()), y = QString::number(global.y());
    const QString where = runXdotool({"mousemove", x, y, "getmouselocation", "--shell"});
    if (!where.contains("X=" + x + "\nY=" + y + "\n")) return "pointer not at " + x + "," + y + ": " + where;
    for (const QString& line : where.split('\n'))
        if (line.startsWith("WINDOW=")) return line.mid(7);
    return {};
}

QPoint centreOnScreen(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

void clickOnScreen(QPoint global) {
    runXdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
    QTest::qWait(300);  // the press and release reach the program
}

TEST_F(DesktopLock, AnUpdateWindowLeftOpenStaysBelowTheLockAndTakesNoInputUntilUnlocked) {
    // An update is offered at start; its download address fails, so a download that starts
    // ends with an error and the program goes on.
    TinyHttpServer server;
    server.set("/velnor/update.html", {200, "[版本识别]40012[/版本识别][下载地址]" + server.url("/files/setup.exe") +
                                                "[/下载地址]"});
    forms::overrideUpdatePageAddress(server.url("/velnor/update.html"));
    startProgram(program);
    forms::overrideUpdatePageAddress({});
    QWidget* update = rig.backend.windowWidget(forms::kUpdateWindow);
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(update));
    QWidget* download = unit("应用更新_按钮", forms::kUpdateWindow);
    const UnitRef downloadRef{forms::kUpdateWindow, gbk("应用更新_按钮")};
    const QPoint downloadOnScreen = centreOnScreen(download);
    ASSERT_EQ(windowAtPoint(downloadOnScreen), QString::number(update->winId())) << "the update window is in view";

    // The update window is left open; a subject's limit runs out (here after half a second:
    // how the minutes arm the limit is the behaviour tests' matter).
    QTest::mouseClick(unit("识字"), Qt::LeftButton);
    settle();
    rig.rt.writeProperty({forms::kPlayerWindow, gbk("时钟2")}, Role::Interval, 500);
    ASSERT_TRUE(waitForLock(10000));
    settle();
    ASSERT_TRUE(rig.rt.isWindowCreated(forms::kUpdateWindow));

    // The X server stacks the lock above the update window: the password box and the lock's
    // buttons are what a click reaches there, and the password box has the keyboard.
    const QString lockId = QString::number(lock()->winId());
    auto* password = qobject_cast<QLineEdit*>(unit("编辑框1", kLock));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(windowAtPoint(centreOnScreen(password)), lockId);
    EXPECT_EQ(windowAtPoint(centreOnScreen(unit("按钮1", kLock))), lockId);
    EXPECT_EQ(windowAtPoint(centreOnScreen(unit("按钮2", kLock))), lockId);
    EXPECT_EQ(windowAtPoint(downloadOnScreen), lockId);
    keepShot(screenShot(lock()), "lock-over-update");
    EXPECT_TRUE(password->hasFocus());

    // A click where the download button was, and one delivered to the button itself, start
    // nothing: no download, no hand-over, the program runs on.
    clickOnScreen(downloadOnScreen);
    QTest::mouseClick(download, Qt::LeftButton);
    settle();
    EXPECT_FALSE(rig.rt.readBool(downloadRef, Role::Disabled)) << "no download started";
    EXPECT_TRUE(rig.rt.isWindowCreated(forms::kMainWindow));
    EXPECT_TRUE(rig.rt.isWindowCreated(kLock));

    // The password typed through the X server goes to the lock's box; Enter unlocks.
    runXdotool({"type", "--delay", "20", "958274"});
    runXdotool({"key", "Return"});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !rig.rt.isWindowCreated(kLock); }, 10000)) << password->text().toStdString();
    settle();
    QWidget* main = rig.backend.windowWidget(forms::kMainWindow);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isEnabled());

    // The update window takes input again: its button, clicked on the screen, starts the
    // download (which fails here and leaves the program running).
    EXPECT_EQ(windowAtPoint(downloadOnScreen), QString::number(update->winId()));
    clickOnScreen(downloadOnScreen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.rt.readBool(downloadRef, Role::Disabled); }, 5000)) << "the download started";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return rig.rt.readText({forms::kUpdateWindow, gbk("下载百分百_标签")}, Role::Caption).ends_with(gbk("异常结束！"));
    }, 20000));
    EXPECT_TRUE(rig.rt.isWindowCreated(forms::kMainWindow));
}

}  // namespace
}  // namespace velnor::testing
