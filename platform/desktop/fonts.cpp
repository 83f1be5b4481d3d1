/*
 * Turns stored fonts into Qt fonts: an empty face gives the sans CJK family, the named faces map
 * to the serif or sans family, and any other face comes first with sans after it as a fallback.
 */
#include "platform/desktop/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/desktop/qt_text.h"

namespace velnor {
namespace {

const QString kSans = QStringLiteral("Noto Sans CJK SC");
const QString kSerif = QStringLiteral("Noto Serif CJK SC");

QStringList familiesFor(const std::string& face) {
    if (face.empty()) return {kSans};
    QString name = toQString(face);
    if (name == QStringLiteral("宋体") || name == QStringLiteral("新宋体")) return {kSerif, kSans};
    if (name == QStringLiteral("黑体") || name == QStringLiteral("微软雅黑")) return {kSans};
    return {name, kSans};
}

}  // namespace

QFont defaultDialogFont() {
    QFont font;
    font.setFamilies({kSans});
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

QFont toQFont(const Font& stored) {
    // Fonts not marked as stored take the dialog font.
    if (!stored.stored) return defaultDialogFont();
    QFont font;
    font.setFamilies(familiesFor(stored.face));
    if (stored.pixelHeight > 0) font.setPixelSize(stored.pixelHeight);
    // Only two weights result: 600 gives Normal, 700 gives Bold.
    font.setWeight(stored.weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}

}  // namespace velnor
