#pragma once
// Stored fonts as Qt fonts: the face (none: the usual Simplified Chinese sans face; the
// serif face the descriptions name: a serif CJK face), pixel height and weight.
#include <QFont>

#include "platform/runtime/style.h"

namespace velnor {

// The default dialog font, for units without a stored font and for message boxes.
QFont defaultDialogFont();
QFont toQFont(const Font& font);

}  // namespace velnor
