// A small HTTPS server for the more-games catalogue: serves the files of a folder, GET only, and writes
// its own address where a JSON file says "@SERVER@", so that one catalogue folder works on any port.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace moreserver {

class CatalogueServer {
public:
    static constexpr const char* kAddressMark = "@SERVER@";

    // An unusable certificate or key leaves the server invalid (valid() false).
    CatalogueServer(const std::string& root, const std::string& certFile, const std::string& keyFile);
    ~CatalogueServer();
    bool valid() const;
    // Extra routes (tests add faulty ones) go in before start(); they win over the folder's files.
    httplib::Server& routes() { return *server_; }
    // Listens on `host` at `port` (0: any free port) on a thread of its own; false when it cannot bind.
    bool start(const std::string& host = "127.0.0.1", int port = 0);
    void stop();
    int port() const { return port_; }
    // "https://HOST:PORT", what "@SERVER@" becomes.
    std::string base() const;
    // "HOST:PORT", the game's content-server setting.
    std::string hostSetting() const;

    // A file's path inside the root for a request path, or empty when the path could leave it.
    static std::string fileFor(const std::string& root, const std::string& requestPath);

private:
    void serve(const httplib::Request& req, httplib::Response& res) const;
    std::string root_, host_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace moreserver
