// celloma_moreserver: serves a more-games catalogue folder over HTTPS for development.
//   celloma_moreserver --root DIR --cert FILE --key FILE [--port N] [--settings FILE]
// --settings writes the content-server and certificate settings into a game's settings file
// (UserDefault.json of its data folder), keeping what else it holds.
#include <json/json.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "CatalogueServer.h"

namespace {

constexpr int kDefaultPort = 8443;
constexpr const char* kUsage =
    "usage: celloma_moreserver --root DIR --cert FILE --key FILE [--port N] [--settings FILE]\n"
    "  make a certificate with tools/moreserver/make-cert.sh DIR\n";

// The handler just sets this flag, since very little may be done inside a signal handler; the loop
// in main() notices it and shuts down.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "celloma_moreserver: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Starts from an empty object and takes over the old contents only when they parse as a JSON
// object, so a missing or malformed file ends up with just these two keys.
bool writeSettings(const std::string& file, const std::string& host, const std::string& caFile) {
    Json::Value settings(Json::objectValue);
    std::ifstream in(file);
    if (in) {
        Json::Reader reader;
        Json::Value old;
        if (reader.parse(in, old) && old.isObject()) settings = old;
    }
    settings["moreGamesServer"] = host;
    settings["moreGamesCaFile"] = caFile;
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, opening the file fails and
    // the result is false.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    std::ofstream out(file);
    out << Json::StyledWriter().write(settings);
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    // Options come in name and value pairs, so a name in last place is refused. A repeated option
    // keeps its last value.
    for (int i = 1; i < argc; i += 2) {
        std::string key = argv[i];
        if (key.rfind("--", 0) != 0 || i + 1 >= argc) return fail("bad argument " + key);
        opt[key.substr(2)] = argv[i + 1];
    }
    for (const char* need : {"root", "cert", "key"})
        if (opt[need].empty()) return fail(std::string("--") + need + " is missing");
    std::error_code ec;
    std::string root = std::filesystem::absolute(opt["root"], ec).string();
    // Made absolute because this path also goes into the settings file, which may be read from
    // another working directory.
    std::string cert = std::filesystem::absolute(opt["cert"], ec).string();
    if (!std::filesystem::is_directory(root)) return fail("no folder " + root);
    // atoi gives 0 for text that is no number, and the range check below refuses it; so 0 cannot
    // ask for a free port here.
    int port = opt["port"].empty() ? kDefaultPort : std::atoi(opt["port"].c_str());
    if (port <= 0 || port > 65535) return fail("bad port " + opt["port"]);

    moreserver::CatalogueServer server(root, cert, opt["key"]);
    if (!server.valid()) return fail("cannot use the certificate " + cert + " with the key " + opt["key"]);
    if (!server.start("127.0.0.1", port)) return fail("cannot listen on 127.0.0.1:" + std::to_string(port));
    // Written only once the server listens, so a failed start leaves the game's settings as they
    // were.
    if (!opt["settings"].empty()) {
        if (!writeSettings(opt["settings"], server.hostSetting(), cert))
            return fail("cannot write " + opt["settings"]);
        std::printf("settings written to %s\n", opt["settings"].c_str());
    }
    std::printf("serving %s at %s (Ctrl-C ends)\n", root.c_str(), server.base().c_str());
    // Output to a pipe is buffered, and without the flush the address could stay unseen while the
    // loop runs.
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
