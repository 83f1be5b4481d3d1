/*
 * Compares typed passwords with the stored value: a stored hash is verified, and any other stored
 * text is compared exactly.
 */
#include "parental/password_check.h"

#include "forms/default_password.h"
#include "platform/crypto/password_hash.h"
#include "platform/text/numbers.h"
#include "platform/text/text_compare.h"

namespace velnor {

bool passwordAccepts(const Text& stored, const Text& entry) {
    if (isPasswordHash(stored)) return passwordMatchesHash(stored, entry);
    return textEquals(entry, stored);
}

// Goes through passwordAccepts, so the default is recognised whether it is stored plain or hashed.
bool isDefaultPassword(const Text& stored) { return passwordAccepts(stored, defaultPasswordText()); }

Text defaultPasswordText() { return toText(forms::kDefaultParentalPassword); }

}  // namespace velnor
