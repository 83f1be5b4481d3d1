#include "app/program_state.h"

namespace velnor {
namespace {
void release(Text& text) {
    text.clear();
    text.shrink_to_fit();
}
}  // namespace

void initGlobals(ProgramState& state) {
    state.downloadTask = std::make_unique<TransferTask>();
    state.downloadSettings = std::make_unique<TransferSettings>();
}

void releaseGlobals(ProgramState& state) {
    release(state.latestVersionText);
    release(state.latestVersionId);
    release(state.updateDownloadUrl);
    release(state.updateNotes);
    release(state.lessonFolder);
    // The task goes before the settings record that a running transfer may still read.
    if (state.downloadTask) {
        transferRelease(*state.downloadTask);
        state.downloadTask.reset();
    }
    release(state.onlineMovieUrl);
    if (state.downloadSettings) {
        state.downloadSettings->releaseTexts();
        state.downloadSettings.reset();
    }
}

}  // namespace velnor
