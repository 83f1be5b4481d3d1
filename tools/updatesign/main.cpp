// Signs releases of the update program. The program keeps only the public key; the secret
// key stays on the release machine and is never committed.
//
//   updatesign keygen <secret-key-file> <public-key-file>   a new key pair, as hex text
//   updatesign sign <secret-key-file> <file>                writes <file>.sig (64 bytes)
//   updatesign verify <public-key-file> <file>              checks <file>.sig; exit 0 if valid
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/crypto/signature.h"

namespace {

using velnor::ByteSet;

// Reads the whole file as raw bytes. It returns nullopt only when the file cannot be opened, so an
// empty file yields an empty set.
std::optional<ByteSet> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return ByteSet(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates any existing file. Success is the stream state after flushing, so a failed open or
// write returns false.
bool writeBytes(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out.flush());
}

bool writeText(const std::string& path, const std::string& text) { return writeBytes(path, text.data(), text.size()); }

// The whole file text goes to fromHex, and a key that decodes to any length other than size is
// rejected like a missing one.
std::optional<ByteSet> readHexKey(const std::string& path, std::size_t size) {
    const std::optional<ByteSet> file = readBytes(path);
    if (!file) return std::nullopt;
    std::optional<ByteSet> key = velnor::fromHex(std::string(file->begin(), file->end()));
    if (!key || key->size() != size) return std::nullopt;
    return key;
}

// Every command failure exits with 1, kept apart from the usage exit 2.
int fail(const std::string& message) {
    std::fprintf(stderr, "updatesign: %s\n", message.c_str());
    return 1;
}

int keygen(const std::string& secretPath, const std::string& publicPath) {
    const velnor::SigningKeyPair pair = velnor::makeSigningKeyPair();
    // The secret key file is made readable by its owner only before anything is written.
    std::FILE* created = std::fopen(secretPath.c_str(), "wx");
    // Mode "wx" opens for exclusive creation, so fopen fails when the path exists and an existing
    // secret key is never overwritten.
    if (!created) return fail("cannot create " + secretPath + " (it must not exist yet)");
    std::fclose(created);
    ::chmod(secretPath.c_str(), 0600);
    // The file already exists with mode 0600 here, and truncating it keeps those permissions.
    if (!writeText(secretPath, velnor::toHex(pair.secretKey) + "\n")) return fail("cannot write " + secretPath);
    // If this write fails, the secret key file has already been written and stays on disk.
    if (!writeText(publicPath, velnor::toHex(pair.publicKey) + "\n")) return fail("cannot write " + publicPath);
    std::printf("%s\n", velnor::toHex(pair.publicKey).c_str());
    return 0;
}

int sign(const std::string& secretPath, const std::string& filePath) {
    // The key file must decode to exactly kSignatureSecretKeyBytes bytes.
    const std::optional<ByteSet> secret = readHexKey(secretPath, velnor::kSignatureSecretKeyBytes);
    if (!secret) return fail("no secret key in " + secretPath);
    const std::optional<ByteSet> file = readBytes(filePath);
    if (!file) return fail("cannot read " + filePath);
    const ByteSet signature = velnor::signDetached(*file, *secret);
    // The signature is written raw beside the signed file, replacing any earlier .sig.
    if (!writeBytes(filePath + ".sig", signature.data(), signature.size())) return fail("cannot write the signature");
    return 0;
}

int verify(const std::string& publicPath, const std::string& filePath) {
    const std::optional<ByteSet> key = readHexKey(publicPath, velnor::kSignaturePublicKeyBytes);
    if (!key) return fail("no public key in " + publicPath);
    const std::optional<ByteSet> file = readBytes(filePath), signature = readBytes(filePath + ".sig");
    if (!file || !signature) return fail("cannot read " + filePath + " and its .sig");
    // A mismatch exits with 1 like the read errors; only a valid signature prints valid and
    // returns 0.
    if (!velnor::verifyDetached(*file, *signature, *key)) return fail("the signature does not match");
    std::printf("valid\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[1] is used only when present; otherwise the command is empty and matches nothing.
    const std::string command = argc > 1 ? argv[1] : "";
    // Each command takes exactly two paths, so argc must be 4; anything else prints the usage and
    // returns 2.
    if (argc == 4 && command == "keygen") return keygen(argv[2], argv[3]);
    if (argc == 4 && command == "sign") return sign(argv[2], argv[3]);
    if (argc == 4 && command == "verify") return verify(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: updatesign keygen <secret-key-file> <public-key-file>\n"
                 "       updatesign sign <secret-key-file> <file>\n"
                 "       updatesign verify <public-key-file> <file>\n");
    return 2;
}
