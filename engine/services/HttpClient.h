// HTTP GET on a worker thread; the response is delivered on the main thread at the start of a frame.
#pragma once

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

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    ~HttpClient();
    void get(const std::string& url, Callback cb, long timeoutSeconds = 15);
    // Blocking form, for tools and tests.
    static HttpResponse fetch(const std::string& url, long timeoutSeconds = 15);
    // Waits for requests in flight; their callbacks are dropped.
    void shutdown();

private:
    std::mutex m_;
    std::vector<std::thread> workers_;
    bool closing_ = false;
};

}  // namespace engine
