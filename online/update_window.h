#pragma once
// UpdateWindow's handlers: the window's creation, the download of the update program, its
// events and the progress display.
#include <cstdint>

#include "app/program.h"

namespace velnor {

// Deletes a leftover update program, reads the page again, shows both versions and the notes.
void initUpdateWindow(Program& p);
// Fills the download settings, starts the transfer and disables the button for good.
void startUpdateDownload(Program& p);
// The transfer's callback, on its worker thread: hands the event to onDownloadEvent on the
// GUI thread through the runtime's queue, in arrival order, and returns 0 at once (the
// result onDownloadEvent gives for every event).
std::int32_t downloadCallbackEntry(Program& p, std::int32_t code, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                   std::int32_t a5);
// One download event on the GUI thread: 3 started (a3 the total size), 4 finished, 9 failed.
std::int32_t onDownloadEvent(Program& p, std::int32_t code, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                             std::int32_t a5);
// Every 10 ms of a running download: the bar and the percentage.
void tickDownloadProgress(Program& p);

}  // namespace velnor
