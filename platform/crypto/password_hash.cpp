#include "platform/crypto/password_hash.h"

#include <sodium.h>

#include <string_view>

namespace velnor {
namespace {

constexpr std::string_view kPrefix = "$argon2id$";

// Two passes over 16 MiB: about a twentieth of a second to check here, which a parent
// does not notice, yet every guess costs an attacker the same time and memory.
constexpr unsigned long long kPasses = 2;
constexpr std::size_t kMemoryBytes = 16u * 1024u * 1024u;

bool libraryReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

std::optional<Text> hashPassword(const Text& password) {
    if (!libraryReady()) return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), kPasses, kMemoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return Text(out);
}

bool isPasswordHash(const Text& stored) {
    return stored.size() < crypto_pwhash_STRBYTES && std::string_view(stored).starts_with(kPrefix);
}

bool passwordMatchesHash(const Text& hash, const Text& password) {
    if (!isPasswordHash(hash) || !libraryReady()) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace velnor
