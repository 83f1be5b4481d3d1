#pragma once
// Salted, slow password hashes (Argon2id) in libsodium's self-describing text form
// "$argon2id$v=19$m=...,t=...,p=1$<salt>$<hash>": ASCII, one line, so it fits an INI value.
#include <optional>

#include "platform/runtime/types.h"

namespace velnor {

// A fresh hash of `password` (its bytes exactly) with a random salt; nullopt when the
// library cannot be started or the memory for the hash cannot be had.
std::optional<Text> hashPassword(const Text& password);

// True when `stored` has the form of a hash made by hashPassword.
bool isPasswordHash(const Text& stored);

// True when `hash` (a hashPassword result) was made from exactly `password`. A text that
// is not a well-formed hash matches nothing.
bool passwordMatchesHash(const Text& hash, const Text& password);

}  // namespace velnor
