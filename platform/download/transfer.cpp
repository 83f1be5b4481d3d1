/*
 * Runs one download per task on a worker thread, sharing the cancel flag, the received count and
 * the verified file between that thread and the caller's calls. run fetches into a StagedFile,
 * seals it, checks its signature when a key is given and places it under its final name. With a
 * key, the placed file stays open in stored so transferRunStored can start exactly the verified
 * bytes. transferRelease cancels, joins, then drops stored; the destructor cancels and joins when
 * release has not.
 */
#include "platform/download/transfer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/crypto/signature.h"
#include "platform/download/curl_fetch.h"
#include "platform/download/staged_file.h"
#include "platform/files/native_path.h"
#include "platform/files/run_program.h"

namespace velnor {

namespace {

// Caps the ".sig" download: collect refuses a chunk that would pass it, which ends that fetch as
// not complete.
constexpr std::size_t kMaxSignatureFileBytes = 4096;

std::string proxyFor(const TransferSettings& s) {
    // proxyMode 0 passes an empty address; any other mode passes proxyAddress.
    return s.proxyMode == 0 ? std::string() : s.proxyAddress;
}

download::FetchOptions fetchOptions(const TransferSettings& s, const std::string& url, std::int64_t resumeFrom) {
    // A smaller block size is raised: the default 20480 becomes 262144.
    const long bufferBytes = std::max(s.blockSize, kTransferLeastBlockSize);
    // The receive time-out is rounded up to whole seconds: 20000 ms gives 20, 1500 ms gives 2.
    return {url, s.connectTimeoutMs, (s.receiveTimeoutMs + 999) / 1000, bufferBytes, resumeFrom, s.referer, proxyFor(s)};
}

}  // namespace

struct TransferTask::Worker {
    std::mutex mutex;  // guards thread, released, stored
    std::thread thread;
    bool released = false;
    // Set by release or the destructor; fetch and report read it on the worker thread.
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> received{0};
    // The file of a finished transfer whose signature held, held open for its start.
    std::unique_ptr<download::StagedFile> stored;

    // The whole transfer, on the worker thread. Exactly one of finished or failed ends it,
    // unless it was stopped by release.
    void run(TransferSettings s) {
        auto report = [&](std::int32_t code, std::int32_t total = 0) {
            // Once cancel is set no event is sent, so nothing follows a release.
            if (s.eventCallback && !cancel.load()) s.eventCallback(code, 0, total, 0, 0);
        };
        const std::string folder = nativePath(s.targetFolder);
        const std::string finalPath = nativePath(s.targetFolder + kTransferFileName);
        std::error_code ignored;
        // Refused before anything is fetched; place without replace still refuses a file that
        // appears later.
        if (s.overwrite == 0 && std::filesystem::exists(finalPath, ignored)) return report(kTransferFailed);
        if (s.signatureKey && s.signatureKey->size() != kSignaturePublicKeyBytes) return report(kTransferFailed);

        std::unique_ptr<download::StagedFile> file = download::StagedFile::create(folder);
        if (!file) return report(kTransferFailed);
        bool oversized = false;
        auto begun = [&](std::int64_t announced) {
            // An announced size above the limit makes store refuse the first chunk; the total
            // shown is clamped, a negative size becoming 0.
            oversized = announced > s.maxBytes;
            const std::int64_t total = std::clamp<std::int64_t>(announced, 0, std::numeric_limits<std::int32_t>::max());
            report(kTransferStarted, static_cast<std::int32_t>(total));
        };
        auto store = [&](const char* data, std::size_t size) {
            // A server may announce less than it sends, or nothing: the bytes count too.
            if (oversized || received.load() + static_cast<std::int64_t>(size) > s.maxBytes) return false;
            if (!file->append(data, size)) return false;
            // Counted only after append succeeds, so progress never includes refused bytes.
            received += static_cast<std::int64_t>(size);
            return true;
        };
        const download::FetchOutcome outcome =
            download::fetch(fetchOptions(s, s.sourceUrl, s.resumeOffset), cancel, begun, store);
        // seal must come before keep, since the check and the placing work on the sealed file.
        if (outcome != download::FetchOutcome::Complete || !file->seal() || !keep(s, *file, finalPath))
            return report(kTransferFailed);  // the unplaced file goes with its bytes
        if (s.signatureKey) {
            // Under the mutex because transferRunStored and transferRelease read stored from other
            // threads.
            std::lock_guard lock(mutex);
            stored = std::move(file);
        }
        report(kTransferFinished);
    }

    // Gives the complete file its final name; with a key only after its signature holds, and
    // then it becomes runnable and read-only.
    bool keep(const TransferSettings& s, download::StagedFile& file, const std::string& finalPath) {
        if (s.signatureKey && !signatureHolds(s, file)) return false;
        // Owner read and execute for a verified file, owner read and write otherwise.
        return file.place(finalPath, s.signatureKey ? 0500 : 0600, s.overwrite != 0);
    }

    bool signatureHolds(const TransferSettings& s, const download::StagedFile& file) {
        ByteSet signature;
        auto collect = [&](const char* data, std::size_t size) {
            if (signature.size() + size > kMaxSignatureFileBytes) return false;
            signature.insert(signature.end(), data, data + size);
            return true;
        };
        if (download::fetch(fetchOptions(s, s.sourceUrl + ".sig", 0), cancel, [](std::int64_t) {}, collect) !=
            download::FetchOutcome::Complete)
            return false;
        return file.check([&](const std::uint8_t* bytes, std::size_t size) {
            // The same mapped bytes that place will name, so nothing can change between check and
            // placing.
            return verifyDetached(bytes, size, signature, *s.signatureKey);
        });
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
    // The thread is joined only by release or the destructor, so a finished transfer still refuses
    // a second start.
    if (w.released || w.thread.joinable()) return false;
    w.received = 0;
    w.thread = std::thread([&w, settings] { w.run(settings); });
    return true;
}

std::int32_t transferProgress(TransferTask& task) {
    const std::int64_t received = task.worker_->received.load();
    return static_cast<std::int32_t>(std::min<std::int64_t>(received, std::numeric_limits<std::int32_t>::max()));
}

bool transferRunStored(TransferTask& task) {
    TransferTask::Worker& w = *task.worker_;
    std::lock_guard lock(w.mutex);
    return w.stored && runOpenedProgram(w.stored->descriptor(), kTransferFileName);
}

void transferRelease(TransferTask& task) {
    TransferTask::Worker& w = *task.worker_;
    std::thread running;
    {
        std::lock_guard lock(w.mutex);
        w.released = true;
        w.cancel = true;
        // Joined outside the lock: run takes the mutex to set stored, and joining under it could
        // deadlock.
        running = std::move(w.thread);
    }
    if (running.joinable()) running.join();
    std::lock_guard lock(w.mutex);
    // Reset only after the join, so the worker cannot set stored again afterwards.
    w.stored.reset();
}

}  // namespace velnor
