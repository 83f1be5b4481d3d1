#include "platform/movie/ruffle/lesson_folder_path.h"

#include <algorithm>
#include <vector>

#include <QStringDecoder>
#include <QUrl>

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

// Every folder that the file-name rule merges under a GBK path (the one folder that a
// case-insensitive file system would have made of them), each with its links followed.
struct Twins {
    std::vector<std::filesystem::path> resolved;
    bool someUnresolved = false;  // a dangling link, or one that cannot be followed
};

Twins twinsOf(const Text& gbkFolder) {
    Twins twins;
    for (const std::string& twin : nativePaths(gbkFolder)) {
        std::error_code ec;
        auto resolved = std::filesystem::canonical(twin, ec);
        if (ec) twins.someUnresolved = true;
        else twins.resolved.push_back(std::move(resolved));
    }
    return twins;
}

bool isInsideAny(const std::filesystem::path& file, const std::vector<std::filesystem::path>& folders) {
    return std::any_of(folders.begin(), folders.end(), [&](const auto& folder) { return isInside(file, folder); });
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

    // The lesson's folder is every twin of it: a file found in any of them is the
    // lesson's, as it would be in the one folder that Windows made of them.
    const std::vector<std::filesystem::path> roots = twinsOf(gbkRoot).resolved;
    // canonical() follows every link, so a link that leads out of the folder ends outside it.
    std::error_code ec;
    const auto file = std::filesystem::canonical(nativePath(full), ec);
    if (ec || !isInsideAny(file, roots) || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

QByteArray lessonFileRequest(const Text& gbkFileName) {
    return QUrl::toPercentEncoding(QString::fromStdString(gbkToUtf8(gbkFileName)));
}

bool holdsProgramFiles(const Text& gbkFolder) {
    // fne/ in every letter case: the program finds its settings file in whichever holds it.
    const std::vector<std::filesystem::path> programFiles = twinsOf(programFolder() + kProgramFilesFolder).resolved;
    if (programFiles.empty()) return false;  // no such folder: nothing there to keep
    // Every twin of the folder is served with it, so none may be or hold fne/.
    const Twins folders = twinsOf(gbkFolder.empty() ? Text(".") : gbkFolder);
    if (folders.someUnresolved || folders.resolved.empty()) return true;  // cannot be told: served alone
    return std::any_of(folders.resolved.begin(), folders.resolved.end(), [&](const auto& folder) {
        return std::any_of(programFiles.begin(), programFiles.end(),
                           [&](const auto& files) { return files == folder || isInside(files, folder); });
    });
}

}  // namespace velnor::engine
