#pragma once
// The download library: a transfer task that fetches one file over HTTP(S) on a worker
// thread of its own, and the settings record that describes the transfer. The program
// creates both at start with the library's defaults and releases them at the end, the
// task always before the settings record that was handed to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/runtime/types.h"

namespace velnor {

// Event codes, the first argument of the callback.
inline constexpr std::int32_t kTransferStarted = 3;   // third argument: total size in bytes (0: unknown)
inline constexpr std::int32_t kTransferFinished = 4;  // the file is stored under its final name
inline constexpr std::int32_t kTransferFailed = 9;    // nothing is left in the target folder

// Five 32-bit values in, a 32-bit result out: the event code first, the total size in bytes
// third for "started". Called on the transfer's worker thread, one event at a time, in order.
using TransferEventCallback = std::function<std::int32_t(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)>;

// Name of the stored file in the target folder, whatever the address says.
inline constexpr const char* kTransferFileName = "velnor.exe";

// The largest file a transfer takes unless its settings say otherwise: far above any update
// program, and small enough that a server naming a huge file cannot fill the disk.
inline constexpr std::int64_t kTransferMaxBytes = std::int64_t{256} << 20;

// The smallest receive buffer a transfer reads with. Each buffer's worth costs a wait for
// the socket and a read: with the 10 KiB that the update window asks for, a download from a
// loopback server ran about a sixth slower than with this (the curl command line reads
// 100 KiB at a time). A larger block size in the settings is kept.
inline constexpr std::int32_t kTransferLeastBlockSize = 256 * 1024;

// The twenty fields in the record's order. What a transfer uses: the address, the target
// folder, the connect time-out, the receive time-out (the longest stall before the transfer
// fails), the block size (the receive buffer, never below kTransferLeastBlockSize), the
// resume offset, the referer, overwrite (0: an existing file fails the transfer), the proxy
// (proxyMode 0: the proxy that the environment names, as for every HTTP read of the
// program; otherwise proxyAddress) and the callback. The login fields belong to FTP and are never sent: only http and https are
// fetched. The other fields are kept for the record and change nothing.
struct TransferSettings {
    std::int32_t transferFlags = 1;
    Text sourceUrl;
    Text targetFolder;  // a path of the logic, ending in a backslash
    Text userName = "anonymous";
    Text loginPassword = "guest@example.com";  // the customary anonymous login, not a secret
    std::int32_t retryCount = 1;
    std::int32_t proxyMode = 0;
    std::int32_t connectTimeoutMs = 20000;
    std::int32_t sendTimeoutMs = 20000;
    std::int32_t receiveTimeoutMs = 20000;
    std::int32_t progressIntervalMs = 1000;
    std::int32_t blockSize = 20480;
    std::int32_t minimumBlockSize = 1024;
    std::int32_t resumeOffset = 0;
    TransferEventCallback eventCallback;
    Text referer;
    std::int32_t overwrite = 1;
    Text fileTypes = ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm";
    Text proxyAddress;
    Text proxyCredentials;

    // Not one of the twenty: the public key (32 bytes) whose Ed25519 signature the file must
    // carry, fetched from the address with ".sig" appended. With a key, a file without a
    // valid signature fails the transfer and is deleted, and only a verified file is made
    // executable; a key that is not a public key fails every transfer before anything is
    // fetched. Without one (nullopt) the file is stored as it came, not executable.
    std::optional<ByteSet> signatureKey;
    // Not one of the twenty either: a file that is announced or arrives larger than this
    // fails the transfer.
    std::int64_t maxBytes = kTransferMaxBytes;

    // Releases the text fields in the record's field order.
    void releaseTexts();
};

// A transfer task; empty (no transfer started) when made.
class TransferTask {
public:
    TransferTask();
    TransferTask(const TransferTask&) = delete;
    TransferTask& operator=(const TransferTask&) = delete;
    // Stops and joins a transfer that transferRelease has not ended.
    ~TransferTask();

    struct Worker;

private:
    friend bool transferStart(TransferTask&, const TransferSettings&);
    friend std::int32_t transferProgress(TransferTask&);
    friend bool transferRunStored(TransferTask&);
    friend void transferRelease(TransferTask&);
    std::unique_ptr<Worker> worker_;
};

// Starts the transfer that the settings describe and returns at once. The settings are
// copied: the record may change or go afterwards. False, with no event, when the task is
// running a transfer already or has been released.
bool transferStart(TransferTask& task, const TransferSettings& settings);
// Bytes of the file received so far (0 before any transfer; held at 2^31-1).
std::int32_t transferProgress(TransferTask& task);
// Starts the program that the task's finished transfer stored after its signature held,
// without waiting for it: the very bytes that were verified, read from the file the transfer
// still holds open, whatever has become of the stored name since (replaced or deleted, by a
// second copy of the program among others). False when the task holds no verified file
// (no transfer, not finished, or one without a key) or when it cannot be started.
bool transferRunStored(TransferTask& task);
// Stops a running transfer (no event follows; its partial file is deleted), waits for its
// thread and frees what the task holds. Later starts are refused.
void transferRelease(TransferTask& task);

}  // namespace velnor
