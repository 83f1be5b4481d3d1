/*
 * Helpers shared by the desktop and built-program tests. DesktopRig builds a DesktopBackend, runs
 * a runtime over its platform, and attaches the runtime back. It opens windows from descriptions
 * it keeps alive, and when it ends it destroys every window still open. BoxAnswers hooks the
 * backend's message boxes and answers them from a script. The image measures turn screenshots into
 * numbers the tests compare.
 */
#include "tests/desktop/desktop_fixture.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/text/code_pages.h"

namespace velnor::testing {

Text gbk(const char* utf8) {
    auto text = utf8ToGbk(utf8);
    // Text that cannot be converted fails the test and yields an empty Text, so the caller keeps
    // running.
    EXPECT_TRUE(text.has_value()) << utf8;
    return text.value_or(Text{});
}

void waitUntilShown(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    // There is no deadline; once the window is exposed, settle runs the events its showing queued.
    while (!QTest::qWaitForWindowExposed(widget->window())) {
    }
    settle();
}

void settle() {
    QCoreApplication::processEvents();
    // processEvents alone does not run deferred deletes, so they are sent explicitly; the second
    // pass handles events those deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString runXdotool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    tool.waitForFinished(30000);
    // Only standard output is returned; standard error is dropped.
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

BoxAnswers::BoxAnswers(DesktopBackend& backend) {
    backend.setMessageBoxObserver([this](QMessageBox& box) {
        // Records the text, icon, button labels and default button before answering, so tests can
        // check what was asked.
        ShownBox seen{box.text(), box.icon(), {}, box.standardButton(box.defaultButton())};
        for (QAbstractButton* b : box.buttons()) seen.buttons << b->text();
        shown_.push_back(seen);
        QMessageBox::StandardButton answer = QMessageBox::Ok;
        // Answers come from script_ in order; once it is empty, each box gets Ok.
        if (!script_.empty()) {
            answer = script_.front();
            script_.erase(script_.begin());
        }
        // Pressed from inside the box's own modal loop, as a user would.
        QTimer::singleShot(0, &box, [&box, answer] {
            if (QAbstractButton* b = box.button(answer)) b->click();
        });
    });
}

DesktopRig::DesktopRig(Music* music)
    : backend(VELNOR_ART_FOLDER, music), rt(backend.platform(), handlers) {
    backend.attach(&rt);
}

DesktopRig::~DesktopRig() {
    // Windows are destroyed while backend and runtime still exist; settle then runs the deletions
    // this queues.
    for (const Window* w : rt.openWindows()) rt.destroyWindow(w->name());
    settle();
}

void DesktopRig::open(const WindowDesc& desc) {
    // A copy is kept in the rig so the description handed to the runtime outlives the caller's
    // argument.
    const WindowDesc& kept = descriptions.emplace_back(desc);
    rt.addDescription(kept);
    ASSERT_TRUE(rt.loadWindow(kept.name));
    waitUntilShown(backend.windowWidget(kept.name));
}

QWidget* DesktopRig::widget(const std::string& window, const char* unitUtf8) {
    return backend.unitWidget({window, gbk(unitUtf8)});
}

int darkBands(const QImage& image, int threshold) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool dark = false;
        for (int x = 0; x < image.width() && !dark; ++x) dark = qGray(image.pixel(x, y)) < threshold;
        // Counts runs of consecutive rows holding a pixel darker than threshold: rows light, dark,
        // dark, light, dark give 2 bands.
        if (dark && !inBand) ++bands;
        inBand = dark;
    }
    return bands;
}

double meanDifference(const QImage& a, const QImage& b) {
    // Different sizes or a null picture give 0, reading as no difference.
    if (a.size() != b.size() || a.isNull()) return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Mean absolute difference per colour channel, from 0 to 255; alpha is ignored.
    return sum / (3.0 * a.width() * a.height());
}

double shownFixtureFrame(const QImage& picture, int frames) {
    auto near = [](const QColor& c, int r, int g, int b) {
        return std::abs(c.red() - r) < 30 && std::abs(c.green() - g) < 30 && std::abs(c.blue() - b) < 30;
    };
    int bestTrack = 0, bestBlue = 0;
    // Every second row is scanned, and the row with the most blue plus grey pixels is taken; its
    // blue share, scaled by frames, is the frame shown.
    for (int y = 0; y < picture.height(); y += 2) {
        int blue = 0, grey = 0;
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (near(c, 40, 110, 220)) ++blue;
            else if (near(c, 200, 200, 200)) ++grey;
        }
        if (blue + grey > bestTrack) {
            bestTrack = blue + grey;
            bestBlue = blue;
        }
    }
    // Example: 50 blue of 200 matching pixels with 20 frames gives 5.0; no matching pixel gives
    // -1.
    return bestTrack == 0 ? -1 : static_cast<double>(bestBlue) / bestTrack * frames;
}

}  // namespace velnor::testing
