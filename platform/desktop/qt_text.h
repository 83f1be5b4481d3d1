#pragma once
// The desktop edge of the system's texts: GBK byte strings become QStrings for display,
// and what the user types goes back as GBK.
#include <optional>

#include <QString>

#include "platform/runtime/types.h"

namespace velnor {

QString toQString(const Text& gbk);
// GBK form of a QString; nullopt when a character has no GBK form.
std::optional<Text> toGbk(const QString& text);

}  // namespace velnor
