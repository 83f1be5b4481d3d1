#include "platform/net/web_read.h"

#include <mutex>

namespace velnor::net {
namespace {

// How long one wait for the network may last before a cancel is looked at.
constexpr int kCancelCheckMs = 20;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebHandle openWebRead(const std::string& url) {
    initCurlOnce();
    WebHandle handle(curl_easy_init());
    CURL* curl = handle.get();
    if (!curl) return nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only web addresses: a page or lesson address must never read local files or other schemes.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM: reads run on worker threads
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // libcurl looks names up on a thread of its own and, by default, waits for that thread
    // when the transfer ends, however long the system's resolver takes: a name server that
    // never answers would hold every read past its limits. With this the thread is let go.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    return handle;
}

WebReadEnd runWebRead(CURL* curl, const std::atomic<bool>& cancelled) {
    WebReadEnd end;
    CURLM* multi = curl_multi_init();
    if (!multi) {
        end.result = CURLE_OUT_OF_MEMORY;
        return end;
    }
    // The multi interface with a short wait, so that a cancel is seen within one wait even
    // while the lookup stalls or the server sends nothing.
    curl_multi_add_handle(multi, curl);
    end.result = CURLE_AGAIN;  // stays so unless the read ends
    int running = 1;
    while (running > 0 && !cancelled.load()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running > 0) curl_multi_poll(multi, nullptr, 0, kCancelCheckMs, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) end.result = message->data.result;
    end.cancelled = cancelled.load();
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &end.status);
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return end;
}

}  // namespace velnor::net
