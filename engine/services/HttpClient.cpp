/*
 * Performs HTTP transfers with libcurl, either blocking through fetch or on worker threads through
 * get. get queues a job and starts a worker while fewer than kParallelTransfers are busy; each
 * worker runs perform on one job after another and posts the response to the engine's main queue.
 * m_ guards the queue, the workers and the busy count. Once closing_ is set, new requests are
 * ignored, running transfers are cancelled through the progress callback, and no more responses
 * are posted.
 */
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

constexpr long kMaxRedirects = 5;

// What collect needs for one transfer. tooLarge records that the size limit caused the stop, which
// curl itself reports only as a write error.
struct Sink {
    std::string* body;
    size_t cap;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t n, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * n;
    // A body of exactly `cap` bytes passes. With a cap of 100 and 90 bytes held, a piece of 20
    // would make 110 and is refused whole.
    if (sink->cap && sink->body->size() + bytes > sink->cap) {
        sink->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

// Non-zero ends the transfer: the client is shutting down.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

struct CurlInit {
    CurlInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

HttpResponse HttpClient::perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
    // A function-local static is initialised once even when several workers arrive together, so
    // curl's global setup is finished before the first handle is made.
    static CurlInit once;
    HttpResponse r;
    std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
    if (!c) {
        r.error = "curl unavailable";
        return r;
    }
    Sink sink{&r.body, request.maxBodyBytes};
    const char* protocols = request.httpsOnly ? "https" : "http,https";
    curl_easy_setopt(c.get(), CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c.get(), CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(c.get(), CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(c.get(), CURLOPT_CAINFO, request.caFile.c_str());
    // Refuses a body whose announced length is over the limit before it is downloaded; collect
    // catches those that announce none.
    if (request.maxBodyBytes)
        curl_easy_setopt(c.get(), CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    // Keeps curl from using signals for its timeouts, which does not go together with several
    // threads.
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    // Curl calls the progress function only with this switched off; without it a shutdown could
    // not interrupt a transfer.
    curl_easy_setopt(c.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c.get(), CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c.get(), CURLOPT_XFERINFODATA, cancel);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &sink);
    CURLcode rc = curl_easy_perform(c.get());
    if (rc != CURLE_OK) {
        r.error =
            sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED ? "response too large" : curl_easy_strerror(rc);
        // A transfer that broke off may have delivered part of a body; a failed response carries
        // none.
        r.body.clear();
        return r;
    }
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &r.status);
    r.succeeded = true;
    return r;
}

HttpResponse HttpClient::fetch(const HttpRequest& request) {
    return perform(request, nullptr);
}

HttpResponse HttpClient::fetch(const std::string& url, long timeoutSeconds) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    return fetch(request);
}

void HttpClient::get(const std::string& url, Callback cb, long timeoutSeconds) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    get(request, std::move(cb));
}

void HttpClient::get(const HttpRequest& request, Callback cb) {
    std::lock_guard<std::mutex> lock(m_);
    if (closing_) return;
    ++inFlight_;
    waiting_.push_back({request, std::move(cb)});
    // With four workers busy the job just waits, and one of them takes it when its current
    // transfer ends.
    if (busy_ < kParallelTransfers) {
        ++busy_;
        workers_.emplace_back([this] { work(); });
    }
}

// Takes waiting jobs one after another until none is left.
void HttpClient::work() {
    std::unique_lock<std::mutex> lock(m_);
    while (!closing_ && !waiting_.empty()) {
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        // The lock is released during the transfer, so get and the other workers go on meanwhile.
        HttpResponse r = perform(job.request, &closing_);
        lock.lock();
        if (!closing_ && Engine::exists())
            Engine::get().mainQueue().post([cb = std::move(job.cb), r] {
                if (cb) cb(r);
            });
        --inFlight_;  // after the post: a response is always either in flight or queued
    }
    // Still under the lock that saw the queue empty, so a get that follows counts this worker as
    // gone and starts another if needed.
    --busy_;
}

void HttpClient::shutdown() {
    std::vector<std::thread> ws;
    {
        std::lock_guard<std::mutex> lock(m_);
        closing_ = true;
        // Waiting jobs never reach a worker, so they are counted out here; running ones count
        // themselves out. With six requests and four running, 6 - 2 leaves 4, which the workers
        // bring to 0.
        inFlight_ -= int(waiting_.size());
        waiting_.clear();
        // Threads are joined outside the lock because they need m_ to finish. The swap leaves
        // workers_ empty, so the destructor's call after an explicit shutdown has nothing to join.
        ws.swap(workers_);
    }
    for (auto& t : ws)
        if (t.joinable()) t.join();
}

HttpClient::~HttpClient() {
    shutdown();
}

}  // namespace engine
