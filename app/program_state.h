#pragma once
// The program-wide state: eleven variables that live for the whole run. Texts start empty
// and numbers 0; each variable has one owner that writes it.
#include <cstdint>
#include <memory>

#include "platform/download/transfer.h"
#include "platform/runtime/types.h"

namespace velnor {

struct ProgramState {
    std::int32_t usageStartTick = 0;       // tick count the usage clock counts from
    std::int32_t usageElapsedMs = 0;       // time since the start, as last measured
    Text latestVersionText;                // the update page's version text
    Text latestVersionId;                  // the update page's version id
    Text updateDownloadUrl;                // address of the update program
    Text updateNotes;                      // the update notes
    Text lessonFolder;                     // chosen subject's folder, e.g. "\velnor\sz\"
    std::unique_ptr<TransferTask> downloadTask;  // the update download's task
    double downloadTotalBytes = 0;         // total size of the update download
    Text onlineMovieUrl;                   // address of the online lesson last started
    std::unique_ptr<TransferSettings> downloadSettings;  // settings of the update download
};

// Creates the download task (empty) and the settings record with the library's defaults.
void initGlobals(ProgramState& state);
// The end routine: releases the texts, then the task, then the settings record.
void releaseGlobals(ProgramState& state);

}  // namespace velnor
