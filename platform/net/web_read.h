#pragma once
// The rules every HTTP read of the program follows on libcurl, shared by the readers in
// platform/ (the page and lesson read here, the download library). libcurl's headers go no
// further than these two folders.
#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>

namespace velnor::net {

struct WebHandleFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using WebHandle = std::unique_ptr<CURL, WebHandleFree>;

// A new handle for a GET of `url`: web schemes only (redirects too, at most 5), no signals
// (the limits run on worker threads), a status other than 2xx fails the read, and the proxy
// that the environment names (http_proxy, https_proxy, all_proxy, no_proxy) is used, as
// libcurl reads those variables. nullptr when libcurl gives no handle.
WebHandle openWebRead(const std::string& url);

struct WebReadEnd {
    CURLcode result = CURLE_OK;
    long status = 0;  // the last response's status code; 0 without one
    bool cancelled = false;
};

// Runs the read to its end on the calling thread. The handle's own limits bound the whole
// read, the name lookup included, and it gives up within about 20 ms once `cancelled` turns
// true. Neither the end nor freeing the handle waits for a lookup still under way: the
// lookup's thread is left to end by itself when the system's resolver gives up.
WebReadEnd runWebRead(CURL* curl, const std::atomic<bool>& cancelled);

}  // namespace velnor::net
