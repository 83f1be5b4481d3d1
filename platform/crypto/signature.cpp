/*
 * Wraps libsodium's Ed25519 key generation, detached signing and verification over ByteSet
 * buffers, plus hex conversion for carrying keys and signatures as text. Each crypto entry point
 * initialises the library first. Sizes are checked before any buffer reaches libsodium, so a key
 * or signature of the wrong size yields an empty signature or false instead of a read past its
 * end.
 */
#include "platform/crypto/signature.h"

#include <sodium.h>

#include <cstdlib>

namespace velnor {
namespace {

// sodium_init is safe to call more than once and from several threads; it fails only
// when the system offers no random source, which nothing here can mend.
void initSodium() {
    if (sodium_init() < 0) std::abort();
}

}  // namespace

SigningKeyPair makeSigningKeyPair() {
    initSodium();
    SigningKeyPair pair{ByteSet(crypto_sign_PUBLICKEYBYTES), ByteSet(crypto_sign_SECRETKEYBYTES)};
    crypto_sign_keypair(pair.publicKey.data(), pair.secretKey.data());
    return pair;
}

ByteSet signDetached(const ByteSet& message, const ByteSet& secretKey) {
    initSodium();
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES) return {};
    ByteSet signature(crypto_sign_BYTES);
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), secretKey.data());
    return signature;
}

bool verifyDetached(const ByteSet& message, const ByteSet& signature, const ByteSet& publicKey) {
    // Forwards to the pointer form, so both overloads share one set of size checks.
    return verifyDetached(message.data(), message.size(), signature, publicKey);
}

bool verifyDetached(const std::uint8_t* message, std::size_t size, const ByteSet& signature, const ByteSet& publicKey) {
    initSodium();
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
    return crypto_sign_verify_detached(signature.data(), message, size, publicKey.data()) == 0;
}

std::string toHex(const ByteSet& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // Each byte gives two digits, high nibble first: 0xA7 gives 'a' then '7'.
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 15]);
    }
    return hex;
}

std::optional<ByteSet> fromHex(std::string_view hex) {
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.remove_suffix(1);
    // Odd lengths are refused before the loop, so hex[i + 1] never reads past the end.
    if (hex.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    ByteSet bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "3F", high 3 and low 15 give 3 * 16 + 15 = 63.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

}  // namespace velnor
