// Load on the room server: MATCHES concurrent matches (two ENet clients each, on loopback) in private
// rooms, every client sending a cell change every 100 ms for SECONDS. Reports the relay latency
// (client → server → opponent) p50 / p99 / max and the server's CPU use, measured over the steady
// part. The server is a real celloma-rooms process; it stops by itself when done or at the time limit.
// With --servers N, a cluster instead: a redis-server on a free loopback port and N room servers
// sharing it; the clients reach the servers in turn and ask for quick matches, follow the servers'
// MoveTo, and report the pairing time (join sent → opponent known) besides.
// A client whose connection ends before its match starts (a connect or a packet lost in the burst)
// connects again and joins again; the retries are counted. After the measured part the clients stop
// sending and wait a second: cells still unanswered then are lost.
// The latency is taken by the clients, so their threads never sleep: a client thread woken by each
// datagram made the tail itself (the wake-ups, not the server). They get a core each (pinned), all but the
// servers' and three more (Redis, the system, the main thread): with more, they take turns on the
// cores and that makes the tail instead. The clients come from many loopback addresses, a few to
// each, as players do from their own machines.
// With --attack N, one other address (127.0.0.2) attacks the server first and all along: it keeps N
// connections open that never join (opening a new one for each the server drops) and sends N connects
// it never acknowledges, renewed every few seconds; the matches are formed and measured during it.
// With --arrivals R the clients connect R a second in all (players arriving), not all at once.
//   rooms_load [--matches N] [--seconds S] [--threads T] [--server-cpu CPU] [--attack N] [--servers N]
//              [--arrivals R]
#include <enet/enet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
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

constexpr int kMaxMatches = 2000, kMaxClusterMatches = 8000, kMaxServers = 8;
constexpr double kSendEvery = 0.100, kMaxSeconds = 120, kSetupLimit = 60;
constexpr int kConnectsPerRound = 4;
constexpr double kFullServiceEvery = 0.005;
// Cores left to Redis, the system and this program's main thread when the client threads are counted.
constexpr int kCoresLeft = 3;
// Clients behind one loopback address: well under the server's limit per address.
constexpr size_t kClientsPerAddress = 16;
constexpr int kMaxAttack = 20000, kAttackPerRound = 64;
constexpr double kAttackRenew = 5;  // seconds between fresh sets of unacknowledged connects
const char* const kAttackIp = "127.0.0.2";

struct Options {
    int matches = 1000;
    double seconds = 20;
    int threads = 0;  // 0: the cores but the servers' and three more, at most 16
    int serverCpu = -1;
    int attack = 0;
    int servers = 0;      // 0: one server alone, private rooms; N: a cluster of N, quick matches
    double arrivals = 0;  // clients arriving a second, all threads together; 0: as fast as they connect
};

struct Client {
    ENetPeer* peer = nullptr;
    bool connected = false, matched = false, started = false;
    double nextSend = 0;
    int seq = 0;
    int opponent = -1;  // the other client's index, from the opponent's name
    JoinMode mode = JoinMode::Quick;
    std::string code;  // the join's, changed by a MoveTo
    Clock::time_point joined{};
    std::mutex m;                            // inFlight is read by the opponent's thread
    std::deque<Clock::time_point> inFlight;  // sent cells not yet seen by the opponent, oldest first
};

struct Shared {
    std::atomic<int> connected{0}, matched{0}, started{0};
    std::atomic<bool> measuring{false}, stop{false};
    std::mutex m;
    std::vector<double> latenciesMs, pairingMs;
    std::atomic<long> lost{0}, retries{0}, moves{0};
    std::atomic<bool> sending{true};
    double arrivals = 0;
    int threads = 1;
    std::vector<uint16_t> ports;  // the servers' ports; client k starts on ports[k % size]
    bool cluster = false;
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

// The servers' cores, when they are pinned: CPU, CPU + 1, …, one a server.
int gServers = 1;

void avoid(int cpu) {
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > gServers) {
        for (int k = 0; k < gServers; ++k) CPU_CLR(cpu + k, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
}

// A client thread on a core of its own, the `thread`th of those the servers leave: a spinning thread
// the scheduler moves between cores loses its caches and its turn each time.
void pinClientThread(int thread, int serverCpu) {
    avoid(serverCpu);
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    for (int cpu = 0, n = 0, want = thread % CPU_COUNT(&set); cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set) && n++ == want) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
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

std::string nameOf(size_t client) {
    return "load" + std::to_string(client);
}

int clientOf(const std::string& name) {
    if (name.rfind("load", 0) != 0 || name.size() < 5) return -1;
    return std::atoi(name.c_str() + 4);
}

// One thread's share of the matches: clients 2k and 2k+1 of `all` belong to match k (in private rooms
// they play each other; in a cluster each plays whoever the cluster pairs it with). The thread's
// clients come from addresses 127.1.THREAD.1, .2, …, kClientsPerAddress to each.
void runClients(int thread, int firstMatch, int matchCount, std::vector<Client>& all, Shared& shared,
                Clock::time_point t0, int avoidCpu) {
    pinClientThread(thread, avoidCpu);
    const size_t first = size_t(firstMatch) * 2, count = size_t(matchCount) * 2;
    std::vector<ENetHost*> hosts;
    std::vector<pollfd> sockets;
    for (size_t k = 0; k < count; k += kClientsPerAddress) {
        std::string ip = "127.1." + std::to_string(thread) + "." + std::to_string(hosts.size() + 1);
        // Room for a second connection each: a client that moves opens the new one first.
        ENetHost* h = hostAt(ip, 2 * std::min(kClientsPerAddress, count - k));
        if (!h) {
            std::fprintf(stderr, "rooms_load: cannot make a client host on %s\n", ip.c_str());
            shared.stop = true;
            break;
        }
        hosts.push_back(h);
        sockets.push_back({h->socket, POLLIN, 0});
    }
    auto hostOf = [&](size_t i) { return hosts[(i - first) / kClientsPerAddress]; };
    auto connectTo = [&](size_t i, const ENetAddress& a) {
        Client& c = all[i];
        c.peer = enet_host_connect(hostOf(i), &a, 1, 0);
        if (c.peer) c.peer->data = &c;
    };
    auto home = [&](size_t i) { return serverAddress(shared.ports[i % shared.ports.size()]); };
    auto begin = [&](size_t i) {
        Client& c = all[i];
        c.mode = shared.cluster ? JoinMode::Quick : JoinMode::Code;
        c.code = shared.cluster ? "" : codeFor(int(i / 2));
        c.opponent = shared.cluster ? -1 : int(i ^ 1);
        c.matched = c.started = c.connected = false;
        c.joined = Clock::time_point{};
        connectTo(i, home(i));
    };
    size_t connecting = first;
    std::vector<double> local, pairing;
    double nextFullService = 0;
    ENetEvent e;
    while (!shared.stop) {
        double now = since(t0);
        // Connects a few at a time: a burst of thousands overflows the sockets' buffers.
        // With an arrival rate, players come as they would: spread over time, not all at once.
        size_t due = shared.arrivals > 0 ? size_t(now * shared.arrivals / shared.threads) + 1 : count;
        for (int k = 0; k < kConnectsPerRound && connecting < first + std::min(count, due); ++k)
            begin(connecting++);
        for (size_t i = first; i < connecting; ++i) {
            Client& c = all[i];
            if (!c.started || now < c.nextSend || !shared.sending) continue;
            c.nextSend = now + kSendEvery;
            {
                std::lock_guard<std::mutex> lock(c.m);
                c.inFlight.push_back(Clock::now());
            }
            sendTo(c.peer, cell(Kind::Cell, c.seq++ % kBoardCells, kStateFilled));
        }
        for (ENetHost* h : hosts) enet_host_flush(h);
        // Never sleeps: reads the sockets that have datagrams and every event they brought; every few
        // milliseconds all of them, for ENet's resends, pings and time-outs.
        poll(sockets.data(), sockets.size(), 0);
        bool everyHost = now >= nextFullService;
        if (everyHost) nextFullService = now + kFullServiceEvery;
        for (size_t k = 0; k < hosts.size(); ++k) {
            ENetHost* h = hosts[k];
            if (!everyHost && !(sockets[k].revents & POLLIN)) continue;
            for (int got = enet_host_service(h, &e, 0); got > 0; got = enet_host_check_events(h, &e)) {
                auto* c = static_cast<Client*>(e.peer->data);
                if (!c) {  // a connection left behind by a move
                    if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
                    continue;
                }
                size_t i = size_t(c - all.data());
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    if (!c->connected) ++shared.connected;
                    c->connected = true;
                    if (c->joined == Clock::time_point{}) c->joined = Clock::now();
                    sendTo(e.peer, join(c->mode, c->code, nameOf(i), "kr", 0, 0));
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    auto m = decode(e.packet->data, e.packet->dataLength);
                    enet_packet_destroy(e.packet);
                    if (!m) continue;
                    if (m->kind == Kind::MoveTo) {
                        ENetAddress to{};
                        size_t colon = m->address.rfind(':');
                        enet_address_set_host_ip(&to, m->address.substr(0, colon).c_str());
                        to.port = uint16_t(std::atoi(m->address.c_str() + colon + 1));
                        c->mode = m->mode, c->code = m->code;
                        e.peer->data = nullptr;
                        enet_peer_disconnect(e.peer, 0);
                        connectTo(i, to);
                        ++shared.moves;
                    } else if (m->kind == Kind::Matched) {
                        if (!c->matched)
                            pairing.push_back(
                                std::chrono::duration<double, std::milli>(Clock::now() - c->joined).count());
                        c->matched = true;
                        ++shared.matched;
                        if (shared.cluster) c->opponent = clientOf(m->name);
                        sendTo(e.peer, simple(Kind::Ready));
                    } else if (m->kind == Kind::OppLeft && c->started) {
                        // Its opponent's connection ended during the match; not when the opponent's
                        // thread has been told to stop and closes its connections.
                        if (!shared.stop) ++shared.lost;
                        c->started = false;
                    } else if (m->kind == Kind::OppLeft) {
                        // Its opponent gave up before the start: from the start again.
                        e.peer->data = nullptr;
                        enet_peer_disconnect(e.peer, 0);
                        ++shared.retries;
                        --shared.connected, --shared.matched;
                        begin(i);
                    } else if (m->kind == Kind::Start) {
                        c->started = true;
                        c->nextSend = since(t0) + kSendEvery * double(i % 10) / 10;  // spread the sends
                        ++shared.started;
                    } else if (m->kind == Kind::OppCell) {
                        if (c->opponent < 0 || size_t(c->opponent) >= all.size()) continue;
                        Client& sender = all[size_t(c->opponent)];
                        Clock::time_point sent;
                        {
                            std::lock_guard<std::mutex> lock(sender.m);
                            if (sender.inFlight.empty()) continue;
                            sent = sender.inFlight.front();
                            sender.inFlight.pop_front();
                        }
                        double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                        if (shared.measuring) local.push_back(ms);
                    }
                } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                    e.peer->data = nullptr;
                    if (c->started) {
                        if (!shared.stop) ++shared.lost;
                        c->started = false;
                    } else {
                        // Never got as far as its match: again, from the start.
                        ++shared.retries;
                        if (c->connected) --shared.connected;
                        if (c->matched) --shared.matched;
                        begin(i);
                    }
                }
            }
        }
    }
    for (size_t i = first; i < connecting; ++i)
        if (all[i].peer) enet_peer_disconnect_now(all[i].peer, 0);
    for (ENetHost* h : hosts) {
        enet_host_flush(h);
        enet_host_destroy(h);
    }
    std::lock_guard<std::mutex> lock(shared.m);
    shared.latenciesMs.insert(shared.latenciesMs.end(), local.begin(), local.end());
    shared.pairingMs.insert(shared.pairingMs.end(), pairing.begin(), pairing.end());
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
        if (a == "--matches" && v >= 1 && v <= kMaxClusterMatches)
            o.matches = int(v);
        else if (a == "--seconds" && v >= 1 && v <= kMaxSeconds)
            o.seconds = v;
        else if (a == "--threads" && v >= 1 && v <= 64)
            o.threads = int(v);
        else if (a == "--server-cpu" && v >= 0)
            o.serverCpu = int(v);
        else if (a == "--attack" && v >= 1 && v <= kMaxAttack)
            o.attack = int(v);
        else if (a == "--servers" && v >= 1 && v <= kMaxServers)
            o.servers = int(v);
        else if (a == "--arrivals" && v >= 1)
            o.arrivals = v;
        else
            return false;
    }
    return argc % 2 == 1 && (o.matches <= kMaxMatches || o.servers * kMaxMatches >= o.matches);
}

void pin(int cpu) {
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// A room server, a child process on a free port; its first line names the port. 0 when it fails.
uint16_t startRooms(int cpu, const std::string& redis, pid_t& pid) {
    int out[2];
    if (pipe(out) != 0) return 0;
    pid = fork();
    if (pid == 0) {
        pin(cpu);
        dup2(out[1], 1);
        close(out[0]);
        if (redis.empty())
            execl(CELLOMA_ROOMS_EXECUTABLE, CELLOMA_ROOMS_EXECUTABLE, "--port", "0", "--max-peers", "4095",
                  "--timeout-ms", "10000", nullptr);
        else
            execl(CELLOMA_ROOMS_EXECUTABLE, CELLOMA_ROOMS_EXECUTABLE, "--port", "0", "--max-peers", "4095",
                  "--timeout-ms", "10000", "--redis", redis.c_str(), nullptr);
        _exit(127);
    }
    close(out[1]);
    // The cluster's line comes first on standard error; standard output has only the port's.
    char line[256] = {0};
    ssize_t n = read(out[0], line, sizeof line - 1);
    close(out[0]);
    std::cmatch m;
    if (n <= 0 || !std::regex_search(line, m, std::regex(R"(listening on [0-9.]+:(\d+))"))) return 0;
    return uint16_t(std::atoi(m[1].str().c_str()));
}

// A redis-server on a free loopback port, keeping nothing on disk; its port, or 0.
uint16_t startRedis(pid_t& pid) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET, a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    uint16_t port = ntohs(a.sin_port);
    std::string p = std::to_string(port);
    pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execlp("redis-server", "redis-server", "--port", p.c_str(), "--bind", "127.0.0.1", "--save", "",
               "--appendonly", "no", "--dir", "/tmp", nullptr);
        _exit(127);
    }
    for (int i = 0; i < 200; ++i) {
        int c = socket(AF_INET, SOCK_STREAM, 0);
        a.sin_port = htons(port);
        bool ok = connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(c);
        if (ok) return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return 0;
}

// The load average over the last minute, as the machine reports it.
double loadAverage() {
    double l = 0;
    std::ifstream("/proc/loadavg") >> l;
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: rooms_load [--matches 1..%d] [--seconds 1..%g] [--threads T] [--server-cpu CPU] "
                     "[--attack 1..%d] [--servers 1..%d] [--arrivals PER_SECOND]\n(more than %d matches need "
                     "--servers: %d a server)\n",
                     kMaxMatches, kMaxSeconds, kMaxAttack, kMaxServers, kMaxMatches, kMaxMatches);
        return 2;
    }
    if (!rooms::enetReady()) return 1;
    Shared shared;
    shared.cluster = o.servers > 0;
    pid_t redis = -1;
    std::string redisAddress;
    if (shared.cluster) {
        uint16_t redisPort = startRedis(redis);
        if (!redisPort) {
            std::fprintf(stderr, "rooms_load: redis-server did not start\n");
            if (redis > 0) kill(redis, SIGKILL);
            return 1;
        }
        redisAddress = "127.0.0.1:" + std::to_string(redisPort);
    }
    gServers = std::max(1, o.servers);
    std::vector<pid_t> servers;
    for (int k = 0; k < std::max(1, o.servers); ++k) {
        pid_t pid = -1;
        uint16_t port = startRooms(o.serverCpu >= 0 ? o.serverCpu + k : -1, redisAddress, pid);
        servers.push_back(pid);
        if (!port) {
            std::fprintf(stderr, "rooms_load: a room server did not start\n");
            for (pid_t s : servers) kill(s, SIGKILL);
            if (redis > 0) kill(redis, SIGKILL);
            return 1;
        }
        shared.ports.push_back(port);
    }
    uint16_t port = shared.ports[0];
    if (shared.cluster) std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // all registered

    if (o.threads == 0) {
        int cores = int(std::thread::hardware_concurrency());
        o.threads = std::clamp(cores - int(servers.size()) - kCoresLeft, 1, 16);
    }
    std::unique_ptr<Attack> attack;
    std::thread attacker;
    if (o.attack > 0) {
        attack = std::make_unique<Attack>(o.attack, port, shared);
        attacker = std::thread([&] { attack->run(o.serverCpu); });
        std::this_thread::sleep_for(std::chrono::seconds(2));  // the server under attack before anyone joins
    }
    double load0 = loadAverage();
    shared.arrivals = o.arrivals;
    int per = (o.matches + o.threads - 1) / o.threads;  // matches a client thread
    shared.threads = (o.matches + per - 1) / per;
    std::vector<Client> all(size_t(o.matches) * 2);
    auto t0 = Clock::now();
    std::vector<std::thread> threads;
    for (int first = 0; first < o.matches; first += per)
        threads.emplace_back(runClients, int(threads.size()), first, std::min(per, o.matches - first),
                             std::ref(all), std::ref(shared), t0, o.serverCpu);

    int clients = o.matches * 2;
    while (shared.started < clients && since(t0) < kSetupLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    double setup = since(t0);
    bool allStarted = shared.started == clients;
    std::printf("rooms_load: %d/%d clients in %d matches on %zu client threads started in %.1f s\n",
                shared.started.load(), clients, o.matches, threads.size(), setup);
    auto serversCpu = [&] {
        double sum = 0;
        for (pid_t s : servers) sum += cpuSeconds(s);
        return sum;
    };
    double cpu0 = serversCpu();
    auto m0 = Clock::now();
    shared.measuring = true;
    if (allStarted) std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    shared.measuring = false;
    double wall = since(m0), cpu = serversCpu() - cpu0;
    // The last cells get a second to arrive; those that do not are lost.
    shared.sending = false;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    shared.stop = true;
    for (auto& t : threads) t.join();
    if (attacker.joinable()) attacker.join();
    for (pid_t s : servers) kill(s, SIGTERM);
    for (pid_t s : servers) waitpid(s, nullptr, 0);
    if (redis > 0) {
        kill(redis, SIGTERM);
        waitpid(redis, nullptr, 0);
    }
    long cellsLost = 0;
    for (Client& c : all)
        if (c.started) cellsLost += long(c.inFlight.size());

    auto& l = shared.latenciesMs;
    std::sort(l.begin(), l.end());
    auto pct = [&](double p) {
        return l.empty() ? 0.0 : l[std::min(l.size() - 1, size_t(p * double(l.size())))];
    };
    std::printf("rooms_load: %zu relayed cells in %.1f s (%.0f a second)\n", l.size(), wall,
                double(l.size()) / wall);
    std::printf("rooms_load: relay latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", pct(0.50), pct(0.99),
                l.empty() ? 0.0 : l.back());
    std::printf(
        "rooms_load: server CPU %.1f%% of one core (%zu servers together); %ld clients lost, %ld cells "
        "lost; %ld retries, %ld moves\n",
        100 * cpu / wall, servers.size(), shared.lost.load(), cellsLost, shared.retries.load(),
        shared.moves.load());
    if (shared.cluster) {
        auto& q = shared.pairingMs;
        std::sort(q.begin(), q.end());
        auto at = [&](double p) {
            return q.empty() ? 0.0 : q[std::min(q.size() - 1, size_t(p * double(q.size())))];
        };
        std::printf("rooms_load: pairing time p50 %.1f ms, p99 %.1f ms, max %.1f ms over %zu clients\n",
                    at(0.5), at(0.99), q.empty() ? 0.0 : q.back(), q.size());
    }
    std::printf("rooms_load: machine load average %.1f at the start, %.1f at the end\n", load0,
                loadAverage());
    if (o.attack > 0)
        std::printf(
            "rooms_load: attack from %s: %ld connections completed, %ld of them dropped by the "
            "server, %ld connects never answered; %ld unacknowledged connects sent\n",
            kAttackIp, shared.attackConnected.load(), shared.attackDropped.load(),
            shared.attackRefused.load(), shared.attackHalfOpen.load());
    return allStarted && shared.lost == 0 && cellsLost == 0 ? 0 : 1;
}
