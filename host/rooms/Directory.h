// A room server's part in a cluster of room servers that share a directory in Redis: its registration
// with an expiring heartbeat and its load, the cluster-wide quick-match queue, and which server holds
// each private room's code. The server's loop never waits on Redis: requests go to a thread of their
// own, and what Redis answers comes back as events, read by the loop with poll(). A second thread waits
// on this server's inbox in Redis for the players it is told to send to another server.
//
// Keys: rooms:server:<id> → the server's address (expires unless renewed), rooms:load (a sorted set of
// ids by rooms), rooms:quick (waiting tickets "<id>/<serial>" by arrival), rooms:code:<code> → the id of
// the server that holds the room, rooms:inbox:<id> (a list of "place" lines for that server).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rooms {

class Directory {
public:
    struct Config {
        std::string redisHost;
        uint16_t redisPort = 0;
        std::string id;       // this server's id: letters and digits
        std::string address;  // where players reach this server, "IP:PORT"
    };
    struct Event {
        enum class Type {
            Failed,  // the request for `serial` could not be done: Redis is down or said no
            Queued,  // `serial` waits in the cluster's quick-match queue
            Paired,  // `serial` is to play `code` on `server` at `address`; `partner` too, if it is ours
            Owner,   // `code` is held by `server` at `address` (this server when it claimed it)
            Place,   // this server's waiting `serial` is to play `code` on `server` at `address`
            Back,    // Redis answers again after failing: waiting players may need queueing again
        } type = Type::Failed;
        uint64_t serial = 0, partner = 0;
        bool partnerOurs = false;
        std::string code, server, address;
    };
    static constexpr int kConnectMs = 200, kCommandMs = 500;
    static constexpr int kHeartbeatMs = 1000, kExpiresMs = 3000;  // a silent server is gone after this
    static constexpr int kCodeSeconds = 600;                      // a room code's key, at most

    explicit Directory(Config config);
    ~Directory();  // unregisters (when Redis answers) and stops both threads
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    const std::string& id() const { return config_.id; }
    // The number of rooms this server holds, sent with each heartbeat.
    void setLoad(size_t rooms) { load_ = rooms; }

    // Queues `serial` for a quick match, or pairs it with the cluster's first waiting player; the match
    // goes to the least-loaded live server under the new code `code`.
    void quick(uint64_t serial, const std::string& code);
    // Which server holds `code`; this one takes it when nobody live does (when `fresh`, the code is
    // new and taken only if nobody holds it at all).
    void claim(uint64_t serial, const std::string& code);
    // No answers.
    void forgetTicket(uint64_t serial);
    void releaseCode(const std::string& code);

    // What has come back since the last call.
    std::vector<Event> poll();
    // Readable while answers wait for poll(): the server's loop sleeps on it beside its socket.
    int wakeFd() const { return wakeFd_; }

private:
    struct Request {
        enum class Type { Quick, Claim, Forget, Release } type;
        uint64_t serial = 0;
        std::string code;
    };
    void post(Request r);
    void work();
    void listen();
    void answer(Event e);
    void perform(class Redis& redis, const Request& r);
    void heartbeat(class Redis& redis);
    std::string ticket(uint64_t serial) const;

    Config config_;
    std::atomic<size_t> load_{0};
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    std::vector<Event> events_;
    int wakeFd_ = -1;  // an eventfd, counting answers not yet polled
    std::thread worker_, listener_;
};

// A new server id: 16 hexadecimal digits from the system's random source.
std::string newServerId();

}  // namespace rooms
