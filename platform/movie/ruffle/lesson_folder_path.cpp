#include "platform/movie/ruffle/lesson_folder_path.h"

#include <algorithm>
#include <vector>

#include <QStringDecoder>

#include "platform/files/native_path.h"
#include "platform/files/program_folder.h"
#include "platform/text/code_pages.h"
#include "platform/text/gbk_scan.h"

namespace velnor::engine {
namespace {

// The request's names as GBK text: UTF-8 (what the engine sends for names outside
// ASCII) is converted, anything else is taken as the GBK bytes a lesson wrote.
std::optional<Text> requestAsGbk(const QByteArray& decoded) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString asUnicode = utf8(decoded);  // decodes, setting hasError()
    if (!utf8.hasError()) return utf8ToGbk(std::string_view(decoded.constData(), static_cast<std::size_t>(decoded.size())));
    return Text(decoded.constData(), static_cast<std::size_t>(decoded.size()));
}

// The names between separators, without empty and "." parts; nullopt when a part
// climbs out ("..").
std::optional<std::vector<Text>> namesOf(const Text& gbk) {
    std::vector<Text> names(1);
    for (std::size_t pos = 0; pos < gbk.size();) {
        const std::size_t size = gbkCharacterSize(gbk, pos);
        if (size == 1 && (gbk[pos] == '\\' || gbk[pos] == '/')) names.emplace_back();
        else names.back().append(gbk, pos, size);
        pos += size;
    }
    std::erase_if(names, [](const Text& name) { return name.empty() || name == "."; });
    if (std::any_of(names.begin(), names.end(), [](const Text& name) { return name == ".."; })) return std::nullopt;
    return names;
}

// Below the program folder: the settings file, the update program and the companion program.
constexpr const char* kProgramFilesFolder = "\\fne";

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return folderEnd == folder.end() && fileAt != file.end();
}

}  // namespace

std::optional<std::filesystem::path> fileInsideLessonFolder(const Text& gbkRoot, const QByteArray& encodedPath) {
    const QByteArray decoded = QByteArray::fromPercentEncoding(encodedPath);
    if (gbkRoot.empty() || decoded.contains('\0')) return std::nullopt;
    const auto gbk = requestAsGbk(decoded);
    if (!gbk) return std::nullopt;
    const auto names = namesOf(*gbk);
    if (!names || names->empty()) return std::nullopt;
    Text full = gbkRoot;
    for (const Text& name : *names) full += "\\" + name;

    std::error_code ec;
    const auto root = std::filesystem::canonical(nativePath(gbkRoot), ec);
    if (ec) return std::nullopt;
    // canonical() follows every link, so a link that leads out of the folder ends outside it.
    const auto file = std::filesystem::canonical(nativePath(full), ec);
    if (ec || !isInside(file, root) || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

bool holdsProgramFiles(const Text& gbkFolder) {
    std::error_code ec;
    const auto programFiles = std::filesystem::canonical(nativePath(programFolder() + kProgramFilesFolder), ec);
    if (ec) return false;  // no such folder: nothing there to keep
    const auto folder = std::filesystem::canonical(nativePath(gbkFolder.empty() ? Text(".") : gbkFolder), ec);
    return ec || programFiles == folder || isInside(programFiles, folder);
}

}  // namespace velnor::engine
