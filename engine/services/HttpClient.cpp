#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {
size_t collect(char* data, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}

struct CurlInit {
    CurlInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
}  // namespace

HttpResponse HttpClient::fetch(const std::string& url, long timeoutSeconds) {
    static CurlInit once;
    HttpResponse r;
    std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
    if (!c) {
        r.error = "curl unavailable";
        return r;
    }
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &r.body);
    CURLcode rc = curl_easy_perform(c.get());
    if (rc != CURLE_OK) {
        r.error = curl_easy_strerror(rc);
        r.body.clear();
        return r;
    }
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &r.status);
    r.succeeded = true;
    return r;
}

void HttpClient::get(const std::string& url, Callback cb, long timeoutSeconds) {
    std::lock_guard<std::mutex> lock(m_);
    if (closing_) return;
    workers_.emplace_back([this, url, cb = std::move(cb), timeoutSeconds] {
        HttpResponse r = fetch(url, timeoutSeconds);
        std::lock_guard<std::mutex> lock(m_);
        if (closing_ || !Engine::exists()) return;
        Engine::get().mainQueue().post([cb, r] {
            if (cb) cb(r);
        });
    });
}

void HttpClient::shutdown() {
    std::vector<std::thread> ws;
    {
        std::lock_guard<std::mutex> lock(m_);
        closing_ = true;
        ws.swap(workers_);
    }
    for (auto& t : ws)
        if (t.joinable()) t.join();
}

HttpClient::~HttpClient() {
    shutdown();
}

}  // namespace engine
