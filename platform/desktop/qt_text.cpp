/*
 * Converts between GBK Text and QString by way of UTF-8 and the code-page helpers.
 */
#include "platform/desktop/qt_text.h"

#include "platform/text/code_pages.h"

namespace velnor {

QString toQString(const Text& gbk) { return QString::fromStdString(gbkToUtf8(gbk)); }

std::optional<Text> toGbk(const QString& text) { return utf8ToGbk(text.toStdString()); }

}  // namespace velnor
