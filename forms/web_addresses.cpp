#include "forms/web_addresses.h"

#include <cstdlib>

namespace velnor::forms {
namespace {

constexpr const char* kMakerHostLong = "www.qhxy-learning.example";
constexpr const char* kMakerHostShort = "qhxy-learning.example";
constexpr const char* kShopHost = "s.kids-shop.example";
constexpr const char* kShopTrackingValue = "qhxy2026";
constexpr const char* kMailListHost = "list.mail-service.example";
constexpr const char* kMailListId = "qhxy-parents";
constexpr const char* kDvdCourseTitle = "宝贝成长启蒙";
// The maker's release key; its secret half stays on the release machine (tools/updatesign).
constexpr const char* kUpdateSigningKeyHex = "eb7478724f9a6e2c575c3bb5f0c755055270e0de78fbb3a36371c440447fadb4";

// An empty override means there is none; only overrideUpdatePageAddress writes it.
Text updateOverride;

Text http(const char* host, const char* path) { return Text("http://") + host + path; }

}  // namespace

Text makerSiteAddress() { return http(kMakerHostLong, "/velnor/"); }
Text coursePageLongAddress() { return http(kMakerHostLong, "/velnor/"); }
// The same path as coursePageLongAddress, differing only in the host.
Text coursePageShortAddress() { return http(kMakerHostShort, "/velnor/"); }
Text updatePageAddress() {
    // The override wins even over the environment variable.
    if (!updateOverride.empty()) return updateOverride;
    // Set but empty: no update page at all, the check reads nothing.
    if (const char* fromEnvironment = std::getenv("VELNOR_UPDATE_PAGE")) return fromEnvironment;
    return http(kMakerHostLong, "/velnor/update.html");
}
// The tracking value is appended after "e=" as it stands, with no escaping.
Text shopDealAddress() { return http(kShopHost, "/t?e=") + kShopTrackingValue; }
Text mailListPageAddress() { return http(kMailListHost, "/cgi-bin/qf_invite?id=") + kMailListId; }
Text dvdCourseTitle() { return kDvdCourseTitle; }
Text updateSigningKeyHex() {
    const char* fromEnvironment = std::getenv("VELNOR_UPDATE_KEY");
    // Unlike the update page, an empty VELNOR_UPDATE_KEY is ignored and the built-in key is used.
    return fromEnvironment && *fromEnvironment ? fromEnvironment : kUpdateSigningKeyHex;
}

void overrideUpdatePageAddress(const Text& address) { updateOverride = address; }

}  // namespace velnor::forms
