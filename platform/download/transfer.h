#pragma once
// The download library's two types: the task object of a transfer and its settings record.
// The program creates both at start with the library's defaults and releases them at the
// end, the task always before the settings record that was handed to it.
#include <cstdint>
#include <functional>

#include "platform/runtime/types.h"

namespace velnor {

// Five 32-bit values in, a 32-bit result out: the event code first (3 started,
// 4 finished, 9 failed), the total size in bytes third for "started".
using TransferEventCallback = std::function<std::int32_t(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)>;

struct TransferSettings {
    std::int32_t transferFlags = 1;
    Text sourceUrl;
    Text targetFolder;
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

    // Releases the text fields in the record's field order.
    void releaseTexts();
};

// A transfer task; empty (no transfer started) when made.
class TransferTask {
public:
    TransferTask() = default;
    TransferTask(const TransferTask&) = delete;
    TransferTask& operator=(const TransferTask&) = delete;
    ~TransferTask();

    bool started() const { return started_; }
    bool released() const { return released_; }
    // Ends a running transfer and frees what the task holds; safe on an empty task and
    // when called again.
    void release();

private:
    bool started_ = false;
    bool released_ = false;
};

}  // namespace velnor
