#include "platform/files/folder_names.h"

#include <dirent.h>

#include <memory>

#include "platform/text/code_pages.h"
#include "platform/text/gbk_scan.h"
#include "platform/text/utf8_decode.h"

namespace velnor {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool isValidUtf8(std::string_view bytes) {
    // Decoding turns each invalid sequence into U+FFFD; a real U+FFFD in the name encodes
    // back to itself, an invalid sequence does not.
    std::string again;
    for (char32_t cp : decodeUtf8(bytes)) again += encodeUtf8(cp);
    return again == bytes;
}

// Upper-cases ASCII letters that stand as characters of their own; the trail byte of a
// two-byte character stays, so two different Chinese characters never fold together.
Text foldAsciiCase(const Text& gbk) {
    Text folded = gbk;
    for (std::size_t pos = 0; pos < folded.size(); pos += gbkCharacterSize(folded, pos)) {
        char& c = folded[pos];
        if (gbkCharacterSize(folded, pos) == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return folded;
}

}  // namespace

std::optional<Text> logicNameOf(std::string_view fileSystemName) {
    // The common case first: UTF-8 with a GBK form, in one pass.
    if (std::optional<Text> gbk = utf8ToGbk(fileSystemName)) return gbk;
    if (isValidUtf8(fileSystemName)) return std::nullopt;
    // GBK never yields U+FFFD, so a replacement character marks bytes that are not GBK.
    const Text raw(fileSystemName);
    if (gbkToUtf8(raw).find(kReplacementUtf8) != std::string::npos) return std::nullopt;
    return raw;
}

FolderNames::FolderNames(const std::string& nativeFolder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(nativeFolder.c_str()), closedir);
    if (!folder) return;
    while (const dirent* entry = readdir(folder.get())) {
        const std::string_view raw(entry->d_name);
        if (raw == "." || raw == "..") continue;
        raws_.emplace(raw);
        std::optional<Text> logicName = logicNameOf(raw);
        if (!logicName) continue;
        byFoldedName_[foldAsciiCase(*logicName)].push_back({std::string(raw), std::move(*logicName)});
    }
}

std::optional<std::string> FolderNames::find(const Text& gbkName) const {
    const std::string written = gbkToUtf8(gbkName);
    if (raws_.contains(written)) return written;
    const auto bucket = byFoldedName_.find(foldAsciiCase(gbkName));
    if (bucket == byFoldedName_.end()) return std::nullopt;
    const Entry* best = nullptr;
    int bestRank = 0;  // 2: same logic name, 1: same but for the case of letters
    for (const Entry& entry : bucket->second) {
        const int rank = entry.logicName == gbkName ? 2 : 1;
        if (best == nullptr || rank > bestRank || (rank == bestRank && entry.raw < best->raw)) {
            best = &entry;
            bestRank = rank;
        }
    }
    if (best == nullptr) return std::nullopt;
    return best->raw;
}

}  // namespace velnor
