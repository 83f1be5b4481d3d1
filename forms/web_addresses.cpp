#include "forms/web_addresses.h"

namespace velnor::forms {
namespace {

constexpr const char* kMakerHostLong = "www.qhxy-learning.example";
constexpr const char* kMakerHostShort = "qhxy-learning.example";
constexpr const char* kShopHost = "s.kids-shop.example";
constexpr const char* kShopTrackingValue = "qhxy2026";
constexpr const char* kMailListHost = "list.mail-service.example";
constexpr const char* kMailListId = "qhxy-parents";

Text updateOverride;

Text http(const char* host, const char* path) { return Text("http://") + host + path; }

}  // namespace

Text makerSiteAddress() { return http(kMakerHostLong, "/velnor/"); }
Text coursePageLongAddress() { return http(kMakerHostLong, "/velnor/"); }
Text coursePageShortAddress() { return http(kMakerHostShort, "/velnor/"); }
Text updatePageAddress() { return updateOverride.empty() ? http(kMakerHostLong, "/velnor/update.html") : updateOverride; }
Text shopDealAddress() { return http(kShopHost, "/t?e=") + kShopTrackingValue; }
Text mailListPageAddress() { return http(kMailListHost, "/cgi-bin/qf_invite?id=") + kMailListId; }

void overrideUpdatePageAddress(const Text& address) { updateOverride = address; }

}  // namespace velnor::forms
