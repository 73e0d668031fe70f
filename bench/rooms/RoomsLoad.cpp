// Load on the room server: MATCHES concurrent matches (two ENet clients each, on loopback) in private
// rooms, every client sending a cell change every 100 ms for SECONDS. Reports the relay latency
// (client → server → opponent) p50 / p99 / max and the server's CPU use, measured over the steady
// part. The server is a real celloma-rooms process; it stops by itself when done or at the time limit.
// The latency is taken by the clients, so they get a thread per core (all but the server's, when it is
// pinned): with too few, the clients' own polling, not the server, makes the tail. The clients come
// from many loopback addresses, a few to each, as players do from their own machines.
// With --attack N, one other address (127.0.0.2) attacks the server first and all along: it keeps N
// connections open that never join (opening a new one for each the server drops) and sends N connects
// it never acknowledges, renewed every few seconds; the matches are formed and measured during it.
//   rooms_load [--matches N] [--seconds S] [--threads T] [--server-cpu CPU] [--attack N]
#include <enet/enet.h>
#include <poll.h>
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
#include <memory>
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
// Clients behind one loopback address: well under the server's limit per address.
constexpr size_t kClientsPerAddress = 16;
constexpr int kMaxAttack = 20000, kAttackPerRound = 64;
constexpr double kAttackRenew = 5;  // seconds between fresh sets of unacknowledged connects
const char* const kAttackIp = "127.0.0.2";

struct Options {
    int matches = 1000;
    double seconds = 20;
    int threads = 0;  // 0: one per core but the server's, at most 16
    int serverCpu = -1;
    int attack = 0;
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
    std::atomic<long> attackConnected{0}, attackDropped{0}, attackRefused{0}, attackHalfOpen{0};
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

void avoid(int cpu) {
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1) {
        CPU_CLR(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
}

ENetAddress serverAddress(uint16_t port) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = port;
    return a;
}

// An ENet host for `peers` connections from the loopback address `ip`.
ENetHost* hostAt(const std::string& ip, size_t peers) {
    ENetAddress local{};
    enet_address_set_host_ip(&local, ip.c_str());
    return enet_host_create(&local, peers, 1, 0, 0);
}

// One thread's share of the matches: clients 2k and 2k+1 play match k. The thread's clients come from
// addresses 127.1.THREAD.1, .2, …, kClientsPerAddress to each.
void runClients(int thread, int firstMatch, int matchCount, uint16_t port, Shared& shared,
                Clock::time_point t0, int avoidCpu) {
    avoid(avoidCpu);
    std::vector<Client> clients(size_t(matchCount * 2));
    std::vector<ENetHost*> hosts;
    std::vector<pollfd> sockets;
    for (size_t first = 0; first < clients.size(); first += kClientsPerAddress) {
        std::string ip = "127.1." + std::to_string(thread) + "." + std::to_string(hosts.size() + 1);
        ENetHost* h = hostAt(ip, std::min(kClientsPerAddress, clients.size() - first));
        if (!h) {
            std::fprintf(stderr, "rooms_load: cannot make a client host on %s\n", ip.c_str());
            shared.stop = true;
            break;
        }
        hosts.push_back(h);
        sockets.push_back({h->socket, POLLIN, 0});
    }
    ENetAddress a = serverAddress(port);
    size_t connecting = 0;
    std::vector<double> local;
    ENetEvent e;
    while (!shared.stop) {
        double now = since(t0);
        // Connects a few at a time: a burst of thousands overflows the sockets' buffers.
        for (int k = 0; k < kConnectsPerRound && connecting < clients.size(); ++k, ++connecting) {
            Client& c = clients[connecting];
            c.peer = enet_host_connect(hosts[connecting / kClientsPerAddress], &a, 1, 0);
            c.peer->data = &c;
        }
        for (size_t i = 0; i < clients.size(); ++i) {
            Client& c = clients[i];
            if (!c.started || now < c.nextSend) continue;
            c.nextSend = now + kSendEvery;
            c.inFlight.push_back(Clock::now());
            sendTo(c.peer, cell(Kind::Cell, c.seq++ % kBoardCells, kStateFilled));
        }
        for (ENetHost* h : hosts) enet_host_flush(h);
        // Waits up to 1 ms for any socket, then one read of each and every event it brought.
        poll(sockets.data(), sockets.size(), 1);
        for (ENetHost* h : hosts)
            for (int got = enet_host_service(h, &e, 0); got > 0; got = enet_host_check_events(h, &e)) {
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
    for (ENetHost* h : hosts) {
        enet_host_flush(h);
        enet_host_destroy(h);
    }
    std::lock_guard<std::mutex> lock(shared.m);
    shared.latenciesMs.insert(shared.latenciesMs.end(), local.begin(), local.end());
}

// One client attacking from one address: `count` connections kept open that never join (a new one for
// each the server ends) and `count` connects never acknowledged, sent afresh every kAttackRenew
// seconds from new sockets, the previous set left unanswered. ENet takes at most 4,095 peers a host,
// so the attack spreads over several sockets of that address.
class Attack {
public:
    Attack(int count, uint16_t port, Shared& shared)
        : count_(count), server_(serverAddress(port)), shared_(shared) {}
    ~Attack() {
        for (auto* set : {&open_, &silent_, &previous_})
            for (ENetHost* h : *set) enet_host_destroy(h);
    }
    Attack(const Attack&) = delete;
    Attack& operator=(const Attack&) = delete;

    void run(int avoidCpu) {
        avoid(avoidCpu);
        if (!make(open_)) return;
        auto t0 = Clock::now();
        double renewAt = 1;  // the unacknowledged connects start once the open ones are under way
        int opened = 0, sent = 0;
        ENetEvent e;
        while (!shared_.stop) {
            if (since(t0) >= renewAt) {
                for (ENetHost* h : previous_) enet_host_destroy(h);
                previous_ = std::move(silent_);
                silent_.clear();
                if (!make(silent_)) return;
                sent = 0;
                renewAt = since(t0) + kAttackRenew;
            }
            for (int k = 0; k < kAttackPerRound && opened < count_; ++k) opened += connect(open_, opened);
            for (int k = 0; k < kAttackPerRound && !silent_.empty() && sent < count_; ++k)
                sent += connect(silent_, sent);
            for (ENetHost* h : silent_) enet_host_flush(h);
            for (ENetHost* h : open_)
                for (int got = enet_host_service(h, &e, 0); got > 0; got = enet_host_check_events(h, &e)) {
                    if (e.type == ENET_EVENT_TYPE_CONNECT) {
                        ++shared_.attackConnected;
                        e.peer->data = &shared_;  // marks it completed
                    } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                        enet_packet_destroy(e.packet);
                    } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                        ++(e.peer->data ? shared_.attackDropped : shared_.attackRefused);
                        e.peer->data = nullptr;
                        --opened;  // its peer is free again: open another
                    }
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    static constexpr int kPeersPerHost = 4000;
    bool make(std::vector<ENetHost*>& set) {
        for (int left = count_; left > 0; left -= kPeersPerHost) {
            ENetHost* h = hostAt(kAttackIp, size_t(std::min(left, kPeersPerHost)));
            if (!h) {
                std::fprintf(stderr, "rooms_load: cannot make an attacking host on %s\n", kAttackIp);
                shared_.stop = true;
                return false;
            }
            set.push_back(h);
        }
        return true;
    }
    // One more connect for the set's `n`th connection; 0 when its host has no free peer.
    int connect(std::vector<ENetHost*>& set, int n) {
        ENetPeer* p = enet_host_connect(set[size_t(n / kPeersPerHost)], &server_, 1, 0);
        if (!p) return 0;
        p->data = nullptr;
        if (&set == &silent_) ++shared_.attackHalfOpen;
        return 1;
    }
    int count_;
    ENetAddress server_;
    Shared& shared_;
    std::vector<ENetHost*> open_, silent_, previous_;
};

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
        else if (a == "--attack" && v >= 1 && v <= kMaxAttack)
            o.attack = int(v);
        else
            return false;
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: rooms_load [--matches 1..%d] [--seconds 1..%g] [--threads T] [--server-cpu CPU] "
                     "[--attack 1..%d]\n",
                     kMaxMatches, kMaxSeconds, kMaxAttack);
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
    std::unique_ptr<Attack> attack;
    std::thread attacker;
    if (o.attack > 0) {
        attack = std::make_unique<Attack>(o.attack, port, shared);
        attacker = std::thread([&] { attack->run(o.serverCpu); });
        std::this_thread::sleep_for(std::chrono::seconds(2));  // the server under attack before anyone joins
    }
    auto t0 = Clock::now();
    std::vector<std::thread> threads;
    int per = (o.matches + o.threads - 1) / o.threads;
    for (int first = 0; first < o.matches; first += per)
        threads.emplace_back(runClients, int(threads.size()), first, std::min(per, o.matches - first), port,
                             std::ref(shared), t0, o.serverCpu);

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
    if (attacker.joinable()) attacker.join();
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
    if (o.attack > 0)
        std::printf(
            "rooms_load: attack from %s: %ld connections completed, %ld of them dropped by the "
            "server, %ld connects never answered; %ld unacknowledged connects sent\n",
            kAttackIp, shared.attackConnected.load(), shared.attackDropped.load(),
            shared.attackRefused.load(), shared.attackHalfOpen.load());
    return allStarted && shared.lost == 0 ? 0 : 1;
}
