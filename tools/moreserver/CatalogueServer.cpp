/*
 * Answers HTTPS GET requests from a folder on disk, on a background thread that runs from start()
 * to stop(). fileFor() turns the request path into a file path, the file is read whole into
 * memory, and a JSON body has the address mark replaced before it is sent. That address comes from
 * host_ and port_, which start() sets before the thread exists, so the handler only reads them.
 * The catch-all route is added in start(), after whatever the caller put in through routes(),
 * because httplib tries routes in the order they were added.
 */
#include "CatalogueServer.h"

#include <fstream>
#include <sstream>

namespace moreserver {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: for a shorter string the subtraction would wrap around to a
    // huge offset.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const char* contentType(const std::string& path) {
    if (endsWith(path, ".json")) return "application/json";
    if (endsWith(path, ".png")) return "image/png";
    if (endsWith(path, ".webp")) return "image/webp";
    return "application/octet-stream";
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the mark is not
    // expanded again.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

CatalogueServer::CatalogueServer(const std::string& root, const std::string& certFile,
                                 const std::string& keyFile)
    : root_(root), server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {
    // Small answers go out at once instead of waiting for the peer's acknowledgement.
    server_->set_tcp_nodelay(true);
    // One request a connection: the game opens one per transfer, so no worker waits on an idle one.
    server_->set_keep_alive_max_count(1);
}

CatalogueServer::~CatalogueServer() {
    stop();
}

bool CatalogueServer::valid() const {
    return server_->is_valid();
}

std::string CatalogueServer::fileFor(const std::string& root, const std::string& requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return "";
    // Plain names only: no "..", no hidden files, no backslashes or odd characters.
    std::string piece;
    // Runs one step past the end and reads a slash there, so the last piece is checked like the
    // others. "/" and "/a/" both end on an empty piece and are refused.
    for (size_t i = 1; i <= requestPath.size(); ++i) {
        char c = i < requestPath.size() ? requestPath[i] : '/';
        if (c == '/') {
            if (piece.empty() || piece.front() == '.') return "";
            piece.clear();
            continue;
        }
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        if (!plain) return "";
        piece += c;
    }
    return root + requestPath;
}

void CatalogueServer::serve(const httplib::Request& req, httplib::Response& res) const {
    std::string path = fileFor(root_, req.path), body;
    if (path.empty() || !readFile(path, body)) {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
        return;
    }
    if (endsWith(path, ".json")) replaceAll(body, kAddressMark, base());
    res.set_content(body, contentType(path));
}

bool CatalogueServer::start(const std::string& host, int port) {
    if (!valid() || thread_.joinable()) return false;
    host_ = host;
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    // Binding here rather than on the thread lets the caller learn of a taken port, and fixes the
    // port that base() needs before the first request.
    port_ = port ? (server_->bind_to_port(host.c_str(), port) ? port : -1)
                 : server_->bind_to_any_port(host.c_str());
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void CatalogueServer::stop() {
    // A joinable thread means running, so a second stop(), or the destructor after stop(), does
    // nothing.
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

std::string CatalogueServer::base() const {
    return "https://" + hostSetting();
}

std::string CatalogueServer::hostSetting() const {
    return host_ + ":" + std::to_string(port_);
}

}  // namespace moreserver
