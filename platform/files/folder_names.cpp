#include "platform/files/folder_names.h"

#include <dirent.h>

#include <algorithm>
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

// Calls `visit` with the raw bytes of each entry of the folder but "." and "..".
template <typename Visit>
void forEachEntry(const std::string& nativeFolder, Visit visit) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(nativeFolder.c_str()), closedir);
    if (!folder) return;
    while (const dirent* entry = readdir(folder.get())) {
        const std::string_view raw(entry->d_name);
        if (raw != "." && raw != "..") visit(raw);
    }
}

// The candidates in the order of FolderNames::find: `written` (the name's UTF-8 form)
// where the folder holds it, then the entries whose logic name differs from `gbkName` at
// most in case: the same logic name first, then by raw bytes.
std::vector<std::string> rankCandidates(const Text& gbkName, const std::string& written, bool writtenExists,
                                        const std::vector<FolderNames::Entry>& sameFoldedName) {
    std::vector<std::string> found;
    if (writtenExists) found.push_back(written);
    std::vector<std::pair<int, const std::string*>> ranked;
    for (const FolderNames::Entry& entry : sameFoldedName) {
        if (entry.raw == written) continue;
        ranked.emplace_back(entry.logicName == gbkName ? 0 : 1, &entry.raw);
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : *a.second < *b.second; });
    for (const auto& [rank, raw] : ranked) found.push_back(*raw);
    return found;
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
    forEachEntry(nativeFolder, [this](std::string_view raw) {
        raws_.emplace(raw);
        std::optional<Text> logicName = logicNameOf(raw);
        if (!logicName) return;
        byFoldedName_[foldAsciiCase(*logicName)].push_back({std::string(raw), std::move(*logicName)});
    });
}

const std::vector<FolderNames::Entry>* FolderNames::bucketOf(const Text& gbkName) const {
    const auto bucket = byFoldedName_.find(foldAsciiCase(gbkName));
    return bucket == byFoldedName_.end() ? nullptr : &bucket->second;
}

bool FolderNames::holdsFoldedName(const Text& gbkName) const {
    return raws_.contains(gbkToUtf8(gbkName)) || bucketOf(gbkName) != nullptr;
}

std::optional<std::string> FolderNames::find(const Text& gbkName) const {
    std::vector<std::string> found = candidates(gbkName);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<std::string> FolderNames::candidates(const Text& gbkName) const {
    const std::string written = gbkToUtf8(gbkName);
    static const std::vector<Entry> none;
    const std::vector<Entry>* bucket = bucketOf(gbkName);
    return rankCandidates(gbkName, written, raws_.contains(written), bucket ? *bucket : none);
}

std::vector<std::string> candidatesInFolder(const std::string& nativeFolder, const Text& gbkName) {
    const std::string written = gbkToUtf8(gbkName);
    const Text folded = foldAsciiCase(gbkName);
    bool writtenExists = false;
    std::vector<FolderNames::Entry> sameFoldedName;
    forEachEntry(nativeFolder, [&](std::string_view raw) {
        if (raw == written) writtenExists = true;
        // A logic name is never longer than its file-system name, nor shorter than a third
        // of it (3 bytes of UTF-8 are 1 or 2 of GBK), and folding keeps the length: most
        // entries are passed over here, before any conversion.
        if (raw.size() < gbkName.size() || raw.size() > 3 * gbkName.size()) return;
        std::optional<Text> logicName = logicNameOf(raw);
        if (logicName && foldAsciiCase(*logicName) == folded)
            sameFoldedName.push_back({std::string(raw), std::move(*logicName)});
    });
    return rankCandidates(gbkName, written, writtenExists, sameFoldedName);
}

}  // namespace velnor
