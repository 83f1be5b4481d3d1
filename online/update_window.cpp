#include "online/update_window.h"

#include "forms/online_unit_names.h"
#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"
#include "online/update_check.h"
#include "platform/crypto/signature.h"
#include "platform/files/file_ops.h"
#include "platform/files/program_folder.h"
#include "platform/runtime/themed_look.h"
#include "platform/text/numbers.h"

namespace velnor {
namespace {

using namespace forms::update_units;

UnitRef inUpdateWindow(const char* unit) { return {forms::kUpdateWindow, unit}; }

Text updateProgramPath() { return programFolder() + "\\fne\\velnor.exe"; }

// The download's percentage as a whole number. Before the total is known, or when the
// server gave none, it is 0.
double downloadPercent(Program& p) {
    if (p.state.downloadTotalBytes == 0) return 0;
    return roundTo(transferProgress(*p.state.downloadTask) / p.state.downloadTotalBytes * 100.0, 0);
}

Text progressText(Program& p) { return "正在下载更新文件：" + toText(downloadPercent(p)) + "%"; }

void showOutcome(Program& p, const char* outcome) {
    p.rt.writeProperty(inUpdateWindow(kProgressTimer), Role::Interval, 0);
    p.rt.writeProperty(inUpdateWindow(kProgressText), Role::Caption, progressText(p) + "\r\n\r\n" + outcome);
}

void finishDownload(Program& p) {
    showOutcome(p, "下载完成！");
    // The program started is the file whose signature held, as the transfer holds it open:
    // the stored name may have been replaced or deleted since. A program that cannot be
    // started is a failed update, not a finished one: say so and keep this program running.
    if (!transferRunStored(*p.state.downloadTask)) {
        showOutcome(p, "异常结束！");
        return;
    }
    p.rt.destroyWindow(forms::kMainWindow);
    p.rt.destroyWindow(forms::kUpdateWindow);
}

}  // namespace

void initUpdateWindow(Program& p) {
    const Text leftover = updateProgramPath();
    if (fileExists(leftover)) deleteFile(leftover);
    enableXpStyle(1);
    checkForUpdate(p);
    const Text current = p.rt.readText({forms::kMainWindow, "标签1"}, Role::Caption);
    p.rt.writeProperty(inUpdateWindow(kCurrentVersion), Role::Caption, "当前版本：" + current);
    p.rt.writeProperty(inUpdateWindow(kLatestVersion), Role::Caption, "最新版本：" + p.state.latestVersionText);
    p.rt.writeProperty(inUpdateWindow(kNotes), Role::Content, p.state.updateNotes);
}

void startUpdateDownload(Program& p) {
    TransferSettings& s = *p.state.downloadSettings;
    s.transferFlags = 4096;
    s.sourceUrl = p.state.updateDownloadUrl;
    s.progressIntervalMs = 1000;
    s.retryCount = 5;
    s.targetFolder = programFolder() + "\\fne\\";
    s.connectTimeoutMs = 5000;
    s.sendTimeoutMs = 5000;
    s.receiveTimeoutMs = 10000;
    s.blockSize = 10240;
    s.eventCallback = [&p](std::int32_t code, std::int32_t a2, std::int32_t a3, std::int32_t a4, std::int32_t a5) {
        return downloadCallbackEntry(p, code, a2, a3, a4, a5);
    };
    // Only a program signed with the maker's key is kept and started. A key setting that
    // does not read as a public key still asks for a signature: every download then fails.
    s.signatureKey = fromHex(forms::updateSigningKeyHex()).value_or(ByteSet{});
    transferStart(*p.state.downloadTask, s);
    p.rt.writeProperty(inUpdateWindow(kDownloadButton), Role::Disabled, true);
}

std::int32_t downloadCallbackEntry(Program& p, std::int32_t code, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                   std::int32_t a5) {
    p.rt.post([&p, code, a2, a3, a4, a5] { onDownloadEvent(p, code, a2, a3, a4, a5); });
    return 0;
}

std::int32_t onDownloadEvent(Program& p, std::int32_t code, std::int32_t, std::int32_t a3, std::int32_t,
                             std::int32_t) {
    switch (code) {
        case kTransferStarted:
            p.rt.writeProperty(inUpdateWindow(kProgressTimer), Role::Interval, 10);
            p.rt.writeProperty(inUpdateWindow(kProgressText), Role::Caption, Text("开始下载！"));
            p.state.downloadTotalBytes = a3;
            break;
        case kTransferFinished:
            finishDownload(p);
            break;
        case kTransferFailed:
            showOutcome(p, "异常结束！");
            break;
        default:
            break;
    }
    return 0;
}

void tickDownloadProgress(Program& p) {
    p.rt.writeProperty(inUpdateWindow(kProgressBar), Role::Position, truncateToInt(downloadPercent(p)));
    p.rt.writeProperty(inUpdateWindow(kProgressText), Role::Caption, progressText(p));
}

}  // namespace velnor
