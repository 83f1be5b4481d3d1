#pragma once
// Stored fonts as Qt fonts: the face (none: the usual Simplified Chinese sans face; the
// serif face the descriptions name: a serif CJK face), pixel height and weight.
#include <future>

#include <QFont>

#include "platform/runtime/style.h"

namespace velnor {

// The default dialog font, for units without a stored font and for message boxes.
QFont defaultDialogFont();
QFont toQFont(const Font& font);

// Starts reading the system's fonts on a worker thread: the first widget that lays out
// text then finds them read instead of reading them itself. The font database is safe to
// use from any thread.
std::future<void> startReadingFonts();

}  // namespace velnor
