#pragma once
// Detached Ed25519 signatures: the maker signs each release of the update program with a
// secret key that never leaves the release machine; the program checks the signature with
// the matching public key before it lets the downloaded file run.
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/types.h"

namespace velnor {

inline constexpr std::size_t kSignaturePublicKeyBytes = 32;
inline constexpr std::size_t kSignatureSecretKeyBytes = 64;
inline constexpr std::size_t kSignatureBytes = 64;

struct SigningKeyPair {
    ByteSet publicKey;  // kSignaturePublicKeyBytes
    ByteSet secretKey;  // kSignatureSecretKeyBytes
};

// A fresh key pair from the system's random source.
SigningKeyPair makeSigningKeyPair();
// The detached signature of `message`; empty when the secret key has the wrong size.
ByteSet signDetached(const ByteSet& message, const ByteSet& secretKey);
// True only when `signature` is a valid signature of exactly `message` under `publicKey`;
// any size mismatch is false.
bool verifyDetached(const ByteSet& message, const ByteSet& signature, const ByteSet& publicKey);
// The same over `size` bytes at `message` (a file mapped into memory, say).
bool verifyDetached(const std::uint8_t* message, std::size_t size, const ByteSet& signature, const ByteSet& publicKey);

// Keys and signatures travel as lower-case hexadecimal text (a signature file may end in
// a line break). nullopt for anything that is not an even run of hex digits.
std::string toHex(const ByteSet& bytes);
std::optional<ByteSet> fromHex(std::string_view hex);

}  // namespace velnor
