#include "online/update_check.h"

#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"
#include "online/update_page.h"
#include "platform/net/http_get.h"
#include "platform/text/text_compare.h"

namespace velnor {
namespace {

// Start-up waits for the page: an unreachable or silent server costs at most this long.
constexpr std::chrono::milliseconds kPageReadLimit{5000};
// The page is a few lines; anything larger is not an update page.
constexpr std::size_t kPageMaxBytes = 1u << 20;

}  // namespace

void checkForUpdate(Program& p) {
    const Text address = forms::updatePageAddress();
    const ByteSet body = address.empty() ? ByteSet{} : httpGet(address, kPageReadLimit, kPageMaxBytes);
    UpdatePage page = readUpdatePage(body);
    p.state.latestVersionText = std::move(page.versionText);
    p.state.latestVersionId = std::move(page.versionId);
    p.state.updateDownloadUrl = std::move(page.downloadUrl);
    p.state.updateNotes = std::move(page.notes);

    const Text current = p.rt.readText({forms::kMainWindow, "版本识别标签"}, Role::Caption);
    // Inside UpdateWindow's own creation this finds the window being made and opens nothing.
    if (textSortsBefore(current, p.state.latestVersionId)) p.rt.loadWindow(forms::kUpdateWindow);
}

}  // namespace velnor
