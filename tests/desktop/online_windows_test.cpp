// The online windows in the real program on the desktop backend: UpdateWindow over
// MainWindow with both versions and the notes, its download handing over to the update
// program, and HelpWindow's texts drawn readably on its background.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QtTest/QTest>

#include "forms/web_addresses.h"
#include "platform/crypto/signature.h"
#include "tests/desktop/desktop_program.h"
#include "tests/platform/net/tiny_http_server.h"

namespace velnor::testing {
namespace {

// Settles first so that pending paints reach the screen. It then grabs the whole screen (window id
// 0) and crops it to the window's frame geometry, so the picture shows whatever is really on top
// there, unlike QWidget::grab. RGB32 gives every shot the same pixel format for comparisons.
QImage screenOf(QWidget* window) {
    settle();
    return window->screen()->grabWindow(0).toImage().copy(window->frameGeometry()).convertToFormat(QImage::Format_RGB32);
}

// Saves only when VELNOR_SCREENSHOT_DIR is set, so ordinary runs write no files. `name` follows a
// slash and carries its own extension.
void keepScreenshot(const QImage& shot, const char* name) {
    if (const char* folder = std::getenv("VELNOR_SCREENSHOT_DIR")) shot.save(QString::fromLocal8Bit(folder) + "/" + name);
}

// Pixels of `area` (window coordinates) within a small distance of `colour`.
int pixelsNear(const QImage& image, QRect area, QColor colour) {
    int count = 0;
    // Both loops also stop at the image's bottom and right edges, so an area reaching past the
    // picture counts only the pixels inside it.
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences, and it must be under 60.
            // For example, (140,170,120) against (128,160,128) gives 12+10+8 = 30, which counts.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 60)
                ++count;
        }
    return count;
}

// The constructor points the update page address at the local server and puts the hex public key
// into VELNOR_UPDATE_KEY. The program's update check then reads this server's page and checks
// downloads against this fixture's keys. The destructor undoes both, so later tests see no update.
class OnlineWindows : public DesktopProgram {
protected:
    OnlineWindows() {
        forms::overrideUpdatePageAddress(server.url("/velnor/update.html"));
        ::setenv("VELNOR_UPDATE_KEY", toHex(keys.publicKey).c_str(), 1);
        std::filesystem::create_directories(folder.path() / "fne");
    }
    ~OnlineWindows() override {
        forms::overrideUpdatePageAddress({});
        ::unsetenv("VELNOR_UPDATE_KEY");
    }

    // These members are initialised before the constructor body runs, so the body can already use
    // server.url and keys.publicKey.
    TinyHttpServer server;
    SigningKeyPair keys = makeSigningKeyPair();
};

TEST_F(OnlineWindows, UpdateWindowShowsOverMainWindowThenDownloadsAndHandsOver) {
    const std::filesystem::path marker = folder.path() / "update-program-started";
    // The "update program" is a shell script that writes the marker file, so the test can see that
    // it ran. Its detached signature is made over exactly the bytes the server sends.
    const std::string updateProgram = "#!/bin/sh\necho started > '" + marker.string() + "'\n";
    const ByteSet signature = signDetached(ByteSet(updateProgram.begin(), updateProgram.end()), keys.secretKey);
    server.set("/files/setup.exe", {200, updateProgram});
    server.set("/files/setup.exe.sig", {200, std::string(signature.begin(), signature.end())});
    // The page offers 4.0.12 (version number 40012), while the current-version label below expects
    // 4.0.11. UpdateWindow is therefore expected to appear.
    server.set("/velnor/update.html",
               {200, "[版本]青禾星语学习互动乐园4.0.12 正式版[/版本][版本识别]40012[/版本识别][下载地址]" +
                         server.url("/files/setup.exe") + "[/下载地址][更新内容]1、新增课程\r\n2、修正错误[/更新内容]"});

    startProgram(program);
    QWidget* main = rig.backend.windowWidget(forms::kMainWindow);
    QWidget* update = rig.backend.windowWidget(forms::kUpdateWindow);
    ASSERT_NE(update, nullptr);
    waitUntilShown(main);
    waitUntilShown(update);
    EXPECT_TRUE(update->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(update->windowTitle(), QStringLiteral("青禾星语学习互动乐园自动更新程序"));
    const UnitRef current{forms::kUpdateWindow, gbk("当前版本标签2")}, latest{forms::kUpdateWindow, gbk("版本_标签")};
    EXPECT_EQ(rig.rt.readText(current, Role::Caption), gbk("当前版本：青禾星语学习互动乐园4.0.11 正式版"));
    EXPECT_EQ(rig.rt.readText(latest, Role::Caption), gbk("最新版本：青禾星语学习互动乐园4.0.12 正式版"));
    auto* notes = dynamic_cast<QPlainTextEdit*>(unit("编辑框1", forms::kUpdateWindow));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->toPlainText().contains(QStringLiteral("1、新增课程")));
    EXPECT_TRUE(notes->toPlainText().contains(QStringLiteral("2、修正错误")));
    // On the screen, UpdateWindow's place shows UpdateWindow itself, not MainWindow.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage own = update->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage onScreen = screenOf(update);
        // The size check comes first, so a grab of a different size fails the condition instead of
        // being compared. A mean difference under 2 allows for small rendering noise.
        return onScreen.size() == own.size() && meanDifference(onScreen, own) < 2;
    }, 10000));
    keepScreenshot(main->screen()->grabWindow(0).toImage(), "update-window.png");

    // The wait covers the download, the signature check and the hand-over. MainWindow and
    // UpdateWindow both close before the script's marker appears.
    QTest::mouseClick(unit("应用更新_按钮", forms::kUpdateWindow), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.rt.isWindowCreated(forms::kMainWindow); }, 30000));
    EXPECT_FALSE(rig.rt.isWindowCreated(forms::kUpdateWindow));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker); }, 30000)) << "the update program ran";
    finishProgram(program);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(OnlineWindows, HelpButtonOpensHelpWindowWithItsTextsReadable) {
    startProgram(program);
    waitUntilShown(rig.backend.windowWidget(forms::kMainWindow));
    // In this test the server was never given the update page, so no UpdateWindow is made.
    EXPECT_EQ(rig.backend.windowWidget(forms::kUpdateWindow), nullptr) << "no update offered";
    QTest::mouseClick(unit("使用帮助"), Qt::LeftButton);
    QWidget* help = rig.backend.windowWidget(forms::kHelpWindow);
    ASSERT_NE(help, nullptr);
    waitUntilShown(help);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("青禾星语学习互动乐园使用帮助"));

    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shot = screenOf(help);
        // More than a third of the pixels must be near the grey-green. For a 400 x 300 shot, that
        // means over 40000 pixels.
        return pixelsNear(shot, QRect(QPoint(0, 0), shot.size()), QColor(128, 160, 128)) > shot.width() * shot.height() / 3;
    }, 10000)) << "the grey-green background";
    keepScreenshot(shot, "help-window.png");
    // The shot starts at the frame's corner, while mapTo gives client coordinates, so each label's
    // area is shifted by this frame offset.
    const QPoint frame = help->geometry().topLeft() - help->frameGeometry().topLeft();
    // Each question shows yellow text and each answer white text where the description puts it.
    const std::pair<const char*, QColor> lines[] = {
        {"透明标签1", QColor(255, 255, 0)}, {"透明标签3", QColor(255, 255, 255)}, {"透明标签2", QColor(255, 255, 0)},
        {"透明标签5", QColor(255, 255, 255)}, {"透明标签9", QColor(255, 255, 0)}, {"透明标签11", QColor(255, 255, 0)},
    };
    for (const auto& [name, colour] : lines) {
        QWidget* label = unit(name, forms::kHelpWindow);
        const QRect area(label->mapTo(help, QPoint(0, 0)) + frame, label->size());
        // Only the upper half of each label is searched, and it must hold more than 40 pixels near
        // the expected text colour.
        EXPECT_GT(pixelsNear(shot, area.adjusted(0, 0, 0, -area.height() / 2), colour), 40) << name;
    }

    // A second click on the same button closes the help window again.
    QTest::mouseClick(unit("使用帮助"), Qt::LeftButton);
    EXPECT_FALSE(rig.rt.isWindowCreated(forms::kHelpWindow));
}

}  // namespace
}  // namespace velnor::testing
