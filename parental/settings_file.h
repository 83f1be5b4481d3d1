#pragma once
// The settings file fne\peizi.ini under the program folder: the parental password and the
// study-time limit. Every access builds the path afresh and reads or writes the file at
// once; nothing of the file is kept in memory between two accesses.
#include "platform/runtime/types.h"

namespace velnor {

// Section 屏保设置, key 保护时长: the limit in minutes as it stands, "" when missing.
Text readStudyTimeLimit();
// Section 家长密码, key 密码: a password hash, or the plain text that the installer, an
// earlier version or a hand edit left there; "" when missing.
Text readStoredPassword();

// Stores `password` as a fresh salted hash, in place of whatever was stored. False when
// the file could not be written (it then keeps its previous content, whole).
bool writeParentalPassword(const Text& password);
// Stores the minutes text unchanged. False when the file could not be written.
bool writeStudyTimeLimit(const Text& minutes);

}  // namespace velnor
