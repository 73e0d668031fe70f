#include "host/rooms/Directory.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "host/rooms/DirectoryReplies.h"
#include "host/rooms/Redis.h"
#include "host/rooms/RoomProtocol.h"

namespace rooms {

namespace {

constexpr size_t kRequestsMax = 65536;  // more than a server's peers: a full queue means Redis is stuck
constexpr int kInboxWaitSeconds = 1;
constexpr int kInboxSeconds = 60;  // an inbox nobody reads expires

// Pops the oldest live waiting ticket and places the match on the least-loaded live server, or queues
// the ticket. A ticket of a server whose heartbeat has expired is thrown away. The partner's server is
// told through its inbox, in the same script.
// ARGV: this server's id, the ticket, the time, the new code.
const char* const kQuickScript = R"lua(
local me, ticket, now, code = ARGV[1], ARGV[2], tonumber(ARGV[3]), ARGV[4]
while true do
  local top = redis.call('ZPOPMIN', 'rooms:quick')
  if #top == 0 then
    redis.call('ZADD', 'rooms:quick', now, ticket)
    return {'queued'}
  end
  local other = top[1]
  local owner, serial = string.match(other, '^(%x+)/(%d+)$')
  if other ~= ticket and owner and redis.call('EXISTS', 'rooms:server:' .. owner) == 1 then
    local target, address
    for _, id in ipairs(redis.call('ZRANGE', 'rooms:load', 0, -1)) do
      address = redis.call('GET', 'rooms:server:' .. id)
      if address then
        target = id
        break
      end
      redis.call('ZREM', 'rooms:load', id)
    end
    if not target then
      redis.call('ZADD', 'rooms:quick', top[2], other)
      return redis.error_reply('no live server')
    end
    redis.call('ZINCRBY', 'rooms:load', 1, target)
    if owner ~= me then
      local inbox = 'rooms:inbox:' .. owner
      redis.call('RPUSH', inbox, 'place ' .. serial .. ' ' .. code .. ' ' .. target .. ' ' .. address)
      redis.call('EXPIRE', inbox, ARGV[5])
    end
    return {'paired', serial, owner, code, target, address}
  end
end
)lua";

// The server that holds a code: its owner while that server lives, else this one, which takes it.
// ARGV: this server's id, the code, the key's seconds.
const char* const kClaimScript = R"lua(
local key = 'rooms:code:' .. ARGV[2]
local owner = redis.call('GET', key)
if owner and owner ~= ARGV[1] then
  local address = redis.call('GET', 'rooms:server:' .. owner)
  if address then return {owner, address} end
end
redis.call('SET', key, ARGV[1], 'EX', ARGV[3])
return {ARGV[1], ''}
)lua";

// Deletes a code's key only while it still names this server.
const char* const kReleaseScript = R"lua(
if redis.call('GET', KEYS[1]) == ARGV[1] then redis.call('DEL', KEYS[1]) end
return 0
)lua";

std::string wallMilliseconds() {
    using namespace std::chrono;
    return std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

std::string newServerId() {
    std::random_device rd;
    std::string id;
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[rd() % 16];
    return id;
}

Directory::Directory(Config config) : config_(std::move(config)) {
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    worker_ = std::thread([this] { work(); });
    listener_ = std::thread([this] { listen(); });
}

Directory::~Directory() {
    stop_ = true;
    wake_.notify_all();
    worker_.join();
    listener_.join();
    if (wakeFd_ >= 0) close(wakeFd_);
}

std::string Directory::ticket(uint64_t serial) const {
    return config_.id + "/" + std::to_string(serial);
}

void Directory::quick(uint64_t serial, const std::string& code) {
    post({Request::Type::Quick, serial, code});
}

void Directory::claim(uint64_t serial, const std::string& code) {
    post({Request::Type::Claim, serial, code});
}

void Directory::forgetTicket(uint64_t serial) {
    post({Request::Type::Forget, serial, ""});
}

void Directory::releaseCode(const std::string& code) {
    post({Request::Type::Release, 0, code});
}

void Directory::post(Request r) {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (requests_.size() < kRequestsMax) {
            requests_.push_back(std::move(r));
            wake_.notify_one();
            return;
        }
    }
    if (r.type == Request::Type::Quick || r.type == Request::Type::Claim) {
        Event e;
        e.serial = r.serial;
        answer(e);  // Failed
    }
}

std::vector<Directory::Event> Directory::poll() {
    std::vector<Event> out;
    std::lock_guard<std::mutex> lock(m_);
    uint64_t count;  // the eventfd back to zero; it fails only when it is zero already
    if (wakeFd_ >= 0) (void)!read(wakeFd_, &count, sizeof count);
    out.swap(events_);
    return out;
}

void Directory::answer(Event e) {
    std::lock_guard<std::mutex> lock(m_);
    events_.push_back(std::move(e));
    uint64_t one = 1;  // fails only when the counter is full: the loop is woken already
    if (wakeFd_ >= 0) (void)!write(wakeFd_, &one, sizeof one);
}

void Directory::work() {
    Redis redis(config_.redisHost, config_.redisPort, kConnectMs, kCommandMs);
    bool healthy = true;
    auto nextBeat = std::chrono::steady_clock::now();
    while (true) {
        std::unique_lock<std::mutex> lock(m_);
        wake_.wait_until(lock, nextBeat, [&] { return stop_ || !requests_.empty(); });
        if (stop_) break;
        std::deque<Request> batch;
        batch.swap(requests_);
        lock.unlock();
        // After Redis failed, this server registers again before anything else: a restarted Redis
        // knows nothing of it, and its waiting players would count as a dead server's.
        bool due = std::chrono::steady_clock::now() >= nextBeat;
        if (due || !healthy) {
            heartbeat(redis);
            nextBeat = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHeartbeatMs);
            if (!healthy && redis.connected()) {
                healthy = true;
                Event back;
                back.type = Event::Type::Back;
                answer(back);  // the quick-match queue may have been lost with it
            }
        }
        for (const Request& r : batch) perform(redis, r);
        if (!redis.connected()) healthy = false;
    }
    redis.command({"DEL", "rooms:server:" + config_.id});
    redis.command({"ZREM", "rooms:load", config_.id});
}

void Directory::heartbeat(Redis& redis) {
    redis.command({"SET", "rooms:server:" + config_.id, config_.address, "PX", std::to_string(kExpiresMs)});
    redis.command({"ZADD", "rooms:load", std::to_string(load_.load()), config_.id});
}

void Directory::perform(Redis& redis, const Request& r) {
    switch (r.type) {
        case Request::Type::Quick: {
            RedisReply a = redis.command({"EVAL", kQuickScript, "0", config_.id, ticket(r.serial),
                                          wallMilliseconds(), r.code, std::to_string(kInboxSeconds)});
            return answer(readQuickReply(a, r.serial, config_.id));
        }
        case Request::Type::Claim: {
            RedisReply a =
                redis.command({"EVAL", kClaimScript, "0", config_.id, r.code, std::to_string(kCodeSeconds)});
            return answer(readClaimReply(a, r.serial, r.code, config_.id, config_.address));
        }
        case Request::Type::Forget:
            redis.command({"ZREM", "rooms:quick", ticket(r.serial)});
            return;
        case Request::Type::Release:
            redis.command({"EVAL", kReleaseScript, "1", "rooms:code:" + r.code, config_.id});
            return;
    }
}

// Waits on this server's inbox: lines "place SERIAL CODE SERVER ADDRESS" written by the server that
// paired one of our waiting players. A line that does not read exactly so is ignored.
void Directory::listen() {
    Redis redis(config_.redisHost, config_.redisPort, kConnectMs, (kInboxWaitSeconds + 1) * 1000);
    const std::string inbox = "rooms:inbox:" + config_.id;
    while (!stop_) {
        RedisReply a = redis.command({"BLPOP", inbox, std::to_string(kInboxWaitSeconds)});
        if (!a.ok()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        if (auto e = readInboxReply(a)) answer(*e);
    }
}

}  // namespace rooms
