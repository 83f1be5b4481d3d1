#include "platform/download/transfer.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/crypto/signature.h"
#include "platform/download/curl_fetch.h"
#include "platform/files/native_path.h"
#include "platform/files/whole_file.h"

namespace velnor {

namespace {

constexpr std::size_t kMaxSignatureFileBytes = 4096;

std::string proxyFor(const TransferSettings& s) {
    return s.proxyMode == 0 ? std::string() : s.proxyAddress;
}

}  // namespace

struct TransferTask::Worker {
    std::mutex mutex;  // guards thread, released
    std::thread thread;
    bool released = false;
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> received{0};

    // The whole transfer, on the worker thread. Exactly one of finished or failed ends it,
    // unless it was stopped by release.
    void run(TransferSettings s) {
        auto report = [&](std::int32_t code, std::int32_t total = 0) {
            if (s.eventCallback && !cancel.load()) s.eventCallback(code, 0, total, 0, 0);
        };
        const std::string finalPath = nativePath(s.targetFolder + kTransferFileName);
        const std::string partPath = finalPath + ".part";
        std::error_code ignored;
        if (s.overwrite == 0 && std::filesystem::exists(finalPath, ignored)) return report(kTransferFailed);
        if (s.signatureKey && s.signatureKey->size() != kSignaturePublicKeyBytes) return report(kTransferFailed);

        std::FILE* file = std::fopen(partPath.c_str(), "wb");
        if (!file) return report(kTransferFailed);
        ::chmod(partPath.c_str(), 0600);  // not runnable, not readable by others, until verified
        download::FetchOptions options{s.sourceUrl, s.connectTimeoutMs, (s.receiveTimeoutMs + 999) / 1000,
                                       s.blockSize, s.resumeOffset, s.referer, proxyFor(s)};
        auto begun = [&](std::int64_t announced) {
            const std::int64_t total = std::clamp<std::int64_t>(announced, 0, std::numeric_limits<std::int32_t>::max());
            report(kTransferStarted, static_cast<std::int32_t>(total));
        };
        auto store = [&](const char* data, std::size_t size) {
            if (std::fwrite(data, 1, size, file) != size) return false;
            received += static_cast<std::int64_t>(size);
            return true;
        };
        const download::FetchOutcome outcome = download::fetch(options, cancel, begun, store);
        const bool written = std::fclose(file) == 0;
        if (outcome != download::FetchOutcome::Complete || !written || !keep(s, partPath, finalPath)) {
            std::filesystem::remove(partPath, ignored);
            return report(kTransferFailed);
        }
        report(kTransferFinished);
    }

    // Gives the complete file its final name; with a key only after its signature holds,
    // and then it becomes executable.
    bool keep(const TransferSettings& s, const std::string& partPath, const std::string& finalPath) {
        if (s.signatureKey && !signatureHolds(s, partPath)) return false;
        std::error_code error;
        std::filesystem::rename(partPath, finalPath, error);
        if (error) return false;
        if (s.signatureKey) ::chmod(finalPath.c_str(), 0700);
        return true;
    }

    bool signatureHolds(const TransferSettings& s, const std::string& partPath) {
        ByteSet signature;
        download::FetchOptions options{s.sourceUrl + ".sig", s.connectTimeoutMs, (s.receiveTimeoutMs + 999) / 1000,
                                       s.blockSize, 0, s.referer, proxyFor(s)};
        auto collect = [&](const char* data, std::size_t size) {
            if (signature.size() + size > kMaxSignatureFileBytes) return false;
            signature.insert(signature.end(), data, data + size);
            return true;
        };
        if (download::fetch(options, cancel, [](std::int64_t) {}, collect) != download::FetchOutcome::Complete)
            return false;
        const FileContent file = readWholeFile(partPath);
        return file.outcome == ReadOutcome::read &&
               verifyDetached(ByteSet(file.bytes.begin(), file.bytes.end()), signature, *s.signatureKey);
    }
};

void TransferSettings::releaseTexts() {
    for (Text* t : {&sourceUrl, &targetFolder, &userName, &loginPassword, &referer, &fileTypes, &proxyAddress,
                    &proxyCredentials}) {
        t->clear();
        t->shrink_to_fit();
    }
}

TransferTask::TransferTask() : worker_(std::make_unique<Worker>()) {}

TransferTask::~TransferTask() {
    if (!worker_) return;
    worker_->cancel = true;
    if (worker_->thread.joinable()) worker_->thread.join();
}

bool transferStart(TransferTask& task, const TransferSettings& settings) {
    TransferTask::Worker& w = *task.worker_;
    std::lock_guard lock(w.mutex);
    if (w.released || w.thread.joinable()) return false;
    w.received = 0;
    w.thread = std::thread([&w, settings] { w.run(settings); });
    return true;
}

std::int32_t transferProgress(TransferTask& task) {
    const std::int64_t received = task.worker_->received.load();
    return static_cast<std::int32_t>(std::min<std::int64_t>(received, std::numeric_limits<std::int32_t>::max()));
}

void transferRelease(TransferTask& task) {
    TransferTask::Worker& w = *task.worker_;
    std::thread running;
    {
        std::lock_guard lock(w.mutex);
        w.released = true;
        w.cancel = true;
        running = std::move(w.thread);
    }
    if (running.joinable()) running.join();
}

}  // namespace velnor
