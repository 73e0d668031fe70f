// celloma-rooms: the room server for versus matches between desktops.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/rooms/RoomServer.h"

namespace {

// Set by the signal handler and polled by run(), which holds it by reference. The handler does no
// more than this store, because very little else, printf included, may be called inside a signal
// handler.
std::atomic<bool> stopping{false};

void onSignal(int) {
    stopping = true;
}

const char* kUsage =
    "usage: celloma-rooms [--address IP] [--port N] [--max-peers N] [--peers-per-address N]\n"
    "                     [--join-deadline-ms N] [--timeout-ms N]\n"
    "Serves quick matches and private rooms on UDP (default 127.0.0.1:7797). Port 0 takes any free\n"
    "port; the port in use is printed as \"listening on IP:PORT\". At most --max-peers connections\n"
    "(4095), --peers-per-address from one address (64); a peer in no room is dropped after\n"
    "--join-deadline-ms (5000), a silent one after --timeout-ms (4000).\n";

// Accepts only a whole decimal number within [low, high]. `*text` turns away an empty argument and
// `!*end` anything left after the digits, so "80x" fails. A number too big for the type comes back
// as ULONG_MAX, which is above every `high` passed here. `out` is written even on failure, so
// callers use it only when the result is true.
bool number(const char* text, unsigned long low, unsigned long high, unsigned long& out) {
    char* end = nullptr;
    out = std::strtoul(text, &end, 10);
    return *text && !*end && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
    rooms::RoomServer::Config config;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        unsigned long v = 0;
        // Tested before any read of argv[i + 1]. An option that lacks its value, or whose value
        // number() refuses, falls through to the last branch: "--port 70000" is reported as bad
        // option '--port'.
        bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (a == "--address" && hasValue) {
            config.address = argv[++i];
        } else if (a == "--port" && hasValue && number(argv[i + 1], 0, 65535, v)) {
            config.port = uint16_t(v), ++i;
        } else if (a == "--max-peers" && hasValue && number(argv[i + 1], 2, 4095, v)) {
            config.maxPeers = v, ++i;
        } else if (a == "--peers-per-address" && hasValue && number(argv[i + 1], 1, 4095, v)) {
            config.peersPerAddress = v, ++i;
        } else if (a == "--join-deadline-ms" && hasValue && number(argv[i + 1], 500, 60000, v)) {
            config.joinDeadlineMs = uint32_t(v), ++i;
        } else if (a == "--timeout-ms" && hasValue && number(argv[i + 1], 500, 60000, v)) {
            config.timeoutMs = uint32_t(v), ++i;
        } else {
            std::fprintf(stderr, "celloma-rooms: bad option '%s'\n%s", a.c_str(), kUsage);
            // Exit status 2 means a bad command line, 1 that the port could not be opened, 0 help
            // or a normal stop.
            return 2;
        }
    }
    rooms::RoomServer server;
    std::string why;
    if (!server.open(config, why)) {
        std::fprintf(stderr, "celloma-rooms: %s\n", why.c_str());
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The port is asked of the server, since the configured one may be 0. The flush matters when
    // stdout is a pipe: the line would otherwise sit in the buffer while run() serves.
    std::printf("celloma-rooms: listening on %s:%u\n", config.address.c_str(), unsigned(server.port()));
    std::fflush(stdout);
    server.run(stopping);
    auto s = server.stats();
    std::printf(
        "celloma-rooms: stopped; %llu received, %llu relayed, %llu dropped, %llu disconnected, %llu not "
        "joined "
        "in time\n",
        (unsigned long long)s.received, (unsigned long long)s.relayed, (unsigned long long)s.dropped,
        (unsigned long long)s.disconnected, (unsigned long long)s.unjoined);
    return 0;
}
