/*
 * Runs HTTP downloads without blocking, on one libcurl multi handle that is driven by pump. A call
 * to get either finishes the request at once when it is refused, queues a local answer from a
 * served folder, or starts a transfer. Each pump delivers the queued answers, drops cancelled
 * transfers, lets libcurl move data into the request bodies and finishes the transfers that are
 * done. Network requests therefore make progress only while pump keeps being called, and the
 * caller shares each request with the transfer that fills it.
 */
#include "engine/net/NetSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace eng {

// What the transfer code outside NetSystem's members may do to a request.
struct WebRequestFiller {
    static std::string& body(WebRequest& r) { return r.bodyBuffer(); }
    static void finish(WebRequest& r, long status, std::string error) { r.finish(status, std::move(error)); }
};

namespace {

// libcurl keeps raw pointers to this struct and to its errorBuffer, so it must not move while the
// transfer runs; that is why transfers are held by unique_ptr. The shared request stays alive even
// if the caller lets go of it.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct Served {
    std::string prefix;
    std::string folder;
};

// Checks before appending, so the body never exceeds maxBody: with a limit of 100 and 90 bytes
// stored, a chunk of 20 is refused whole and 90 remain.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    std::string& body = WebRequestFiller::body(*t->request);
    if (body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // makes libcurl abort with a write error
    }
    body.append(data, n);
    return n;
}

// libcurl's global set-up is needed once per process, however many NetSystems are made.
void ensureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long clampLong(double v, long lo, long hi) {
    if (!(v >= static_cast<double>(lo))) return lo;
    if (v > static_cast<double>(hi)) return hi;
    return static_cast<long>(v);
}

}  // namespace

struct NetSystem::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Requests answered locally (served folders, refused at once) wait here for the next pump.
    std::vector<std::pair<std::shared_ptr<WebRequest>, std::pair<long, std::string>>> local;
    std::vector<Served> served;

    // The size test comes first, since an abort from writeBody reaches here only as a general
    // write error. This must run before remove, which frees the handle that is queried here.
    void finishTransfer(Transfer& t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            error = "response body larger than " + std::to_string(t.maxBody) + " bytes";
        } else if (code == CURLE_PARTIAL_FILE) {
            error = "response body shorter than its declared length";
        } else if (code != CURLE_OK) {
            error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
        } else {
            // Stays negative when the server declared no length, and then the comparison is
            // skipped.
            curl_off_t declared = -1;
            curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
            auto got = static_cast<curl_off_t>(WebRequestFiller::body(*t.request).size());
            if (declared >= 0 && got < declared)
                error = "response body shorter than its declared length (" + std::to_string(got) + " of " +
                        std::to_string(declared) + " bytes)";
            else if (status >= 400)
                error = "HTTP error " + std::to_string(status);
        }
        WebRequestFiller::finish(*t.request, status, std::move(error));
    }

    // A handle must leave the multi handle before it is cleaned up. The null easy pointer marks
    // the entry for erasing at the end of pump.
    void remove(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
};

NetSystem::NetSystem() : impl_(std::make_unique<Impl>()) {
    ensureCurlInitialised();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) logError("NetSystem: could not start the HTTP client; web requests will fail");
}

// Finishes whatever is still open, so that holders of a request do not wait for an answer that
// cannot come. The multi handle goes last, after its transfers have been removed.
NetSystem::~NetSystem() {
    for (auto& t : impl_->transfers) {
        if (!t->easy) continue;
        impl_->remove(*t);
        if (!t->request->done()) WebRequestFiller::finish(*t->request, 0, "network system shut down");
    }
    for (auto& [req, result] : impl_->local)
        if (!req->done()) WebRequestFiller::finish(*req, 0, "network system shut down");
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::shared_ptr<WebRequest> NetSystem::get(const std::string& url, const WebRequestOptions& options) {
    auto req = std::make_shared<WebRequest>(url);
    if (!isWebUrl(url)) {
        req->finish(0, "refused URL (only http and https are fetched)");
        return req;
    }
    // Tested before the served folders, so a forced offline state refuses those URLs too.
    if (reachability_.overrideValue() == NetworkReach::NotReachable) {
        req->finish(0, "no network connection");
        return req;
    }
    for (const Served& s : impl_->served) {
        // A plain prefix match; the first folder registered wins.
        if (url.rfind(s.prefix, 0) != 0) continue;
        std::string rel = url.substr(s.prefix.size());
        // Cuts off the query and fragment: "a/b.png?v=2" becomes "a/b.png".
        rel = rel.substr(0, rel.find_first_of("?#"));
        std::filesystem::path relPath(rel);
        // Joining an absolute path to the folder would replace the folder, and ".." would climb
        // out of it, so both are answered with 400.
        bool escapes = relPath.is_absolute() ||
                       std::any_of(relPath.begin(), relPath.end(), [](const auto& p) { return p == ".."; });
        std::pair<long, std::string> result{0, ""};
        if (escapes) {
            result = {400, "HTTP error 400"};
        } else {
            // Regular files only, looked up without throwing: a FIFO would block the open, and a
            // name too long or a loop of links would throw from the checking forms.
            const std::filesystem::path file = std::filesystem::path(s.folder) / relPath;
            std::error_code ec;
            const auto st = std::filesystem::status(file, ec);
            const auto size = ec || !std::filesystem::is_regular_file(st) ? 0 : std::filesystem::file_size(file, ec);
            std::string& body = req->bodyBuffer();
            if (ec || !std::filesystem::is_regular_file(st)) {
                result = {404, "HTTP error 404"};
            } else if (size > options.maxBodyBytes) {
                body.clear();
                result = {200, "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes"};
            } else if (!WholeFile::read(file.string(), body)) {
                result = {404, "HTTP error 404"};
            } else if (body.size() > options.maxBodyBytes) {
                // Measured again after reading, because the file may have grown since its size was
                // taken.
                body.clear();
                result = {200, "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes"};
            } else {
                result = {200, ""};
            }
        }
        impl_->local.push_back({req, std::move(result)});
        return req;
    }
    if (!impl_->multi) {
        req->finish(0, "HTTP client unavailable");
        return req;
    }

    auto t = std::make_unique<Transfer>();
    t->request = req;
    t->maxBody = options.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!t->easy) {
        req->finish(0, "HTTP client unavailable");
        return req;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // Keeps libcurl from using signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https, and never goes anywhere but http(s).
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, isHttpsUrl(url) ? "https" : "http,https");
    // With no redirects allowed, a 3xx answer is delivered as it is and does not count as an
    // error, being below 400.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, clampLong(options.maxRedirects, 0, 20));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops early when the declared length is too large; writeBody covers bodies whose length is
    // not declared.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, clampLong(options.connectTimeoutSeconds * 1000.0, 1, 600000));
    // Aborts a transfer that stays below this rate for the given time. Both values are at least 1
    // because 0 would turn the check off.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, options.lowSpeedBytesPerSecond));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, options.lowSpeedSeconds));
    if (options.totalTimeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, clampLong(options.totalTimeoutSeconds * 1000.0, 1, 86400000));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "SeaChase/1.0");
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        req->finish(0, "HTTP client could not start the request");
        return req;
    }
    impl_->transfers.push_back(std::move(t));
    return req;
}

void NetSystem::pump() {
    Impl& m = *impl_;
    // The queue is moved out first, so an answer queued during this loop waits for the next pump.
    auto local = std::move(m.local);
    m.local.clear();
    for (auto& [req, result] : local) {
        if (req->cancelRequested()) WebRequestFiller::finish(*req, 0, "cancelled");
        else WebRequestFiller::finish(*req, result.first, std::move(result.second));
    }
    if (!m.multi || m.transfers.empty()) return;

    // Cancelled transfers are removed before libcurl runs, so they receive no further data.
    for (auto& t : m.transfers) {
        if (t->easy && t->request->cancelRequested()) {
            m.remove(*t);
            WebRequestFiller::finish(*t->request, 0, "cancelled");
        }
    }
    int running = 0;
    curl_multi_perform(m.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (!t) continue;
        // The result is read before remove, because msg is no longer valid once its handle has
        // left the multi handle.
        m.finishTransfer(*t, msg->data.result);
        m.remove(*t);
    }
    // Erased only now, since the Transfer objects are still in use during the loops above.
    std::erase_if(m.transfers, [](const auto& t) { return t->easy == nullptr; });
}

std::size_t NetSystem::activeCount() const {
    return impl_->transfers.size() + impl_->local.size();
}

// The prefix is cut off exactly as given, so end it with a slash: on POSIX, prefix ".../data"
// would leave "/a.txt" of ".../data/a.txt", an absolute path that is answered with 400.
void NetSystem::serveFolder(std::string urlPrefix, std::string folder) {
    impl_->served.push_back({std::move(urlPrefix), std::move(folder)});
}

void NetSystem::clearServedFolders() { impl_->served.clear(); }

}  // namespace eng
