// Load on the room server: MATCHES concurrent matches (two ENet clients each, on loopback) in private
// rooms, every client sending a cell change every 100 ms for SECONDS. Reports the relay latency
// (client → server → opponent) p50 / p99 / max and the server's CPU use, measured over the steady
// part. The server is a real celloma-rooms process; it stops by itself when done or at the time limit.
// The latency is taken by the clients, so they get a thread per core (all but the server's, when it is
// pinned): with too few, the clients' own polling, not the server, makes the tail.
//   rooms_load [--matches N] [--seconds S] [--threads T] [--server-cpu CPU]
#include <enet/enet.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/rooms/Enet.h"
#include "host/rooms/RoomProtocol.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace rooms;

constexpr int kMaxMatches = 2000;
constexpr double kSendEvery = 0.100, kMaxSeconds = 120, kSetupLimit = 60;
constexpr int kConnectsPerRound = 4;

struct Options {
    int matches = 1000;
    double seconds = 20;
    int threads = 0;  // 0: one per core but the server's, at most 16
    int serverCpu = -1;
};

struct Client {
    ENetPeer* peer = nullptr;
    bool connected = false, matched = false, started = false;
    double nextSend = 0;
    int seq = 0;
    std::deque<Clock::time_point> inFlight;  // sent cells not yet seen by the opponent, oldest first
};

struct Shared {
    std::atomic<int> connected{0}, matched{0}, started{0};
    std::atomic<bool> measuring{false}, stop{false};
    std::mutex m;
    std::vector<double> latenciesMs;
    std::atomic<long> lost{0};
};

double since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void sendTo(ENetPeer* p, const Message& m) {
    Bytes b = encode(m);
    enet_peer_send(p, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
}

std::string codeFor(int match) {
    std::string code(kCodeLength, '0');
    for (size_t i = 0; i < kCodeLength; ++i, match /= 32)
        code[kCodeLength - 1 - i] = kCodeAlphabet[match % 32];
    return code;
}

// One thread's share of the matches: clients 2k and 2k+1 play match k.
void runClients(int firstMatch, int matchCount, uint16_t port, Shared& shared, Clock::time_point t0,
                int avoidCpu) {
    if (avoidCpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1) {
            CPU_CLR(avoidCpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
    }
    ENetHost* host = enet_host_create(nullptr, size_t(matchCount * 2), 1, 0, 0);
    if (!host) {
        std::fprintf(stderr, "rooms_load: cannot make a client host\n");
        shared.stop = true;
        return;
    }
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = port;
    std::vector<Client> clients(size_t(matchCount * 2));
    size_t connecting = 0;
    std::vector<double> local;
    ENetEvent e;
    while (!shared.stop) {
        double now = since(t0);
        // Connects a few at a time: a burst of thousands overflows the sockets' buffers.
        for (int k = 0; k < kConnectsPerRound && connecting < clients.size(); ++k, ++connecting) {
            clients[connecting].peer = enet_host_connect(host, &a, 1, 0);
            clients[connecting].peer->data = &clients[connecting];
        }
        for (size_t i = 0; i < clients.size(); ++i) {
            Client& c = clients[i];
            if (!c.started || now < c.nextSend) continue;
            c.nextSend = now + kSendEvery;
            c.inFlight.push_back(Clock::now());
            sendTo(c.peer, cell(Kind::Cell, c.seq++ % kBoardCells, kStateFilled));
        }
        enet_host_flush(host);
        // One read of the socket, then every event it brought.
        for (int got = enet_host_service(host, &e, 1); got > 0; got = enet_host_check_events(host, &e)) {
            auto* c = static_cast<Client*>(e.peer->data);
            size_t i = size_t(c - clients.data());
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                c->connected = true;
                ++shared.connected;
                int match = firstMatch + int(i / 2);
                JoinMode mode = JoinMode::Code;
                sendTo(e.peer, join(mode, codeFor(match), "load", "kr", 0, 0));
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                auto m = decode(e.packet->data, e.packet->dataLength);
                enet_packet_destroy(e.packet);
                if (!m) continue;
                if (m->kind == Kind::Matched) {
                    c->matched = true;
                    ++shared.matched;
                    sendTo(e.peer, simple(Kind::Ready));
                } else if (m->kind == Kind::Start) {
                    c->started = true;
                    c->nextSend = since(t0) + kSendEvery * double(i % 10) / 10;  // spread the sends
                    ++shared.started;
                } else if (m->kind == Kind::OppCell) {
                    Client& sender = clients[i ^ 1];
                    if (sender.inFlight.empty()) continue;
                    double ms =
                        std::chrono::duration<double, std::milli>(Clock::now() - sender.inFlight.front())
                            .count();
                    sender.inFlight.pop_front();
                    if (shared.measuring) local.push_back(ms);
                }
            } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                ++shared.lost;
                c->started = false;
            }
        }
    }
    for (auto& c : clients)
        if (c.peer) enet_peer_disconnect_now(c.peer, 0);
    enet_host_flush(host);
    enet_host_destroy(host);
    std::lock_guard<std::mutex> lock(shared.m);
    shared.latenciesMs.insert(shared.latenciesMs.end(), local.begin(), local.end());
}

// The process's user + system CPU time in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        double v = std::atof(argv[i + 1]);
        if (a == "--matches" && v >= 1 && v <= kMaxMatches)
            o.matches = int(v);
        else if (a == "--seconds" && v >= 1 && v <= kMaxSeconds)
            o.seconds = v;
        else if (a == "--threads" && v >= 1 && v <= 64)
            o.threads = int(v);
        else if (a == "--server-cpu" && v >= 0)
            o.serverCpu = int(v);
        else
            return false;
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: rooms_load [--matches 1..%d] [--seconds 1..%g] [--threads T] [--server-cpu CPU]\n",
            kMaxMatches, kMaxSeconds);
        return 2;
    }
    if (!rooms::enetReady()) return 1;
    // The server, a child process on a free port; its first line names the port.
    int out[2];
    if (pipe(out) != 0) return 1;
    pid_t server = fork();
    if (server == 0) {
        if (o.serverCpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(o.serverCpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        dup2(out[1], 1);
        close(out[0]);
        execl(CELLOMA_ROOMS_EXECUTABLE, CELLOMA_ROOMS_EXECUTABLE, "--port", "0", "--max-peers", "4095",
              "--timeout-ms", "10000", nullptr);
        _exit(127);
    }
    close(out[1]);
    char line[256] = {0};
    ssize_t n = read(out[0], line, sizeof line - 1);
    std::cmatch m;
    if (n <= 0 || !std::regex_search(line, m, std::regex(R"(:(\d+))"))) {
        std::fprintf(stderr, "rooms_load: the server did not start\n");
        kill(server, SIGKILL);
        return 1;
    }
    uint16_t port = uint16_t(std::atoi(m[1].str().c_str()));

    if (o.threads == 0) {
        int cores = int(std::thread::hardware_concurrency());
        o.threads = std::clamp(cores - (o.serverCpu >= 0 ? 1 : 0), 1, 16);
    }
    Shared shared;
    auto t0 = Clock::now();
    std::vector<std::thread> threads;
    int per = (o.matches + o.threads - 1) / o.threads;
    for (int first = 0; first < o.matches; first += per)
        threads.emplace_back(runClients, first, std::min(per, o.matches - first), port, std::ref(shared), t0,
                             o.serverCpu);

    int clients = o.matches * 2;
    while (shared.started < clients && since(t0) < kSetupLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    double setup = since(t0);
    bool allStarted = shared.started == clients;
    std::printf("rooms_load: %d/%d clients in %d matches on %zu client threads started in %.1f s\n",
                shared.started.load(), clients, o.matches, threads.size(), setup);
    double cpu0 = cpuSeconds(server);
    auto m0 = Clock::now();
    shared.measuring = true;
    if (allStarted) std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    shared.measuring = false;
    double wall = since(m0), cpu = cpuSeconds(server) - cpu0;
    shared.stop = true;
    for (auto& t : threads) t.join();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);

    auto& l = shared.latenciesMs;
    std::sort(l.begin(), l.end());
    auto pct = [&](double p) {
        return l.empty() ? 0.0 : l[std::min(l.size() - 1, size_t(p * double(l.size())))];
    };
    std::printf("rooms_load: %zu relayed cells in %.1f s (%.0f a second)\n", l.size(), wall,
                double(l.size()) / wall);
    std::printf("rooms_load: relay latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", pct(0.50), pct(0.99),
                l.empty() ? 0.0 : l.back());
    std::printf("rooms_load: server CPU %.1f%% of one core; %ld clients lost\n", 100 * cpu / wall,
                shared.lost.load());
    return allStarted && shared.lost == 0 ? 0 : 1;
}
