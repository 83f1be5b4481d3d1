#pragma once
// The one comparison of a typed password with the stored one. Every check goes through it:
// the panel's two, the lock window's two and the default-password reminder.
#include "platform/runtime/types.h"

namespace velnor {

// True when `entry` is the parental password that `stored` holds. A stored hash is checked
// against the entry; any other stored value is plain text, left by the installer, a hand
// edit or an earlier version, and must equal the entry byte for byte (case-sensitive,
// nothing trimmed). A missing value is the empty text, which the empty entry matches.
bool passwordAccepts(const Text& stored, const Text& entry);

// True while the stored password, plain or hashed, is the installed default password.
bool isDefaultPassword(const Text& stored);

// The default password as the captions show it and a parent types it.
Text defaultPasswordText();

}  // namespace velnor
