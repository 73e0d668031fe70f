// HTTP GET on worker threads (a few at a time, the rest wait their turn); the response is delivered on
// the main thread at the start of a frame.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpResponse {
    bool succeeded = false;  // a response arrived (any status)
    long status = 0;
    std::string body;
    std::string error;  // why nothing arrived
};

struct HttpRequest {
    std::string url;
    long timeoutSeconds = 15;  // the whole transfer
    long connectTimeoutSeconds = 10;
    size_t maxBodyBytes = 0;  // a longer body fails the transfer; 0: no limit
    std::string caFile;       // PEM certificates trusted instead of the system's; empty: the system's
    bool httpsOnly = false;   // plain http is refused, also on a redirect
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    ~HttpClient();
    void get(const std::string& url, Callback cb, long timeoutSeconds = 15);
    void get(const HttpRequest& request, Callback cb);
    // Blocking forms, for tools and tests.
    static HttpResponse fetch(const std::string& url, long timeoutSeconds = 15);
    static HttpResponse fetch(const HttpRequest& request);
    // Ends the requests in flight and waits for their threads; their callbacks are dropped.
    void shutdown();
    // Requests whose response has not yet been handed to the main thread.
    int inFlight() const { return inFlight_; }
    static constexpr size_t kParallelTransfers = 4;

private:
    struct Job {
        HttpRequest request;
        Callback cb;
    };
    static HttpResponse perform(const HttpRequest& request, const std::atomic<bool>* cancel);
    void work();
    std::mutex m_;
    std::deque<Job> waiting_;
    size_t busy_ = 0;  // workers taking jobs
    std::vector<std::thread> workers_;
    std::atomic<bool> closing_{false};
    std::atomic<int> inFlight_{0};
};

}  // namespace engine
