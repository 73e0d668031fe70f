/*
 * Sends one command at a time over a hiredis connection that is opened on first use and dropped
 * when it fails. command() connects through reconnect() when there is no context, copies the
 * answer into a RedisReply with convert(), and reports a failure as a reply too. The object owns
 * context_, which is null whenever there is no connection.
 */
#include "host/rooms/Redis.h"

#include <hiredis/hiredis.h>

#include <cerrno>
#include <chrono>

namespace rooms {

namespace {

constexpr double kRetrySeconds = 0.25;  // a Redis that refused is not asked again sooner than this

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

timeval interval(int ms) {
    // 1500 ms becomes 1 s and 500000 µs; the second field has to stay below a million.
    return timeval{ms / 1000, (ms % 1000) * 1000};
}

// Copies everything, nested arrays by recursion, so the caller can free the hiredis reply
// afterwards.
RedisReply convert(const redisReply* r) {
    RedisReply out;
    switch (r->type) {
        case REDIS_REPLY_ERROR:
            out.type = RedisReply::Type::Error, out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_NIL:
            out.type = RedisReply::Type::Nil;
            break;
        case REDIS_REPLY_INTEGER:
            out.type = RedisReply::Type::Integer, out.integer = r->integer;
            break;
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
            out.type = RedisReply::Type::Text, out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ARRAY:
            out.type = RedisReply::Type::Array;
            for (size_t i = 0; i < r->elements; ++i) out.items.push_back(convert(r->element[i]));
            break;
        default:
            out.type = RedisReply::Type::Error, out.text = "an unexpected reply";
            break;
    }
    return out;
}

RedisReply failure(const std::string& why) {
    RedisReply r;
    r.text = why;
    return r;
}

}  // namespace

Redis::Redis(std::string host, uint16_t port, int connectMs, int commandMs)
    : host_(std::move(host)), port_(port), connectMs_(connectMs), commandMs_(commandMs) {}

Redis::~Redis() {
    disconnect();
}

void Redis::disconnect() {
    if (context_) redisFree(context_);
    context_ = nullptr;
}

bool Redis::reconnect() {
    disconnect();
    double now = nowSeconds();
    if (now < nextTry_) return false;
    // Set before the attempt and whatever its outcome, so tries are at least 0.25 s apart, even
    // when a connection broke soon after opening.
    nextTry_ = now + kRetrySeconds;
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, interval(connectMs_));
    if (!c || c->err) {
        // A failed connect can still return a context holding the error, and that must be freed
        // too.
        if (c) redisFree(c);
        return false;
    }
    timeval t = interval(commandMs_);
    if (redisSetTimeout(c, t) != REDIS_OK) {
        redisFree(c);
        return false;
    }
    context_ = c;
    return true;
}

RedisReply Redis::command(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    // The lengths let an argument contain spaces or zero bytes; the pointers refer into args,
    // which outlives the call.
    for (const std::string& a : args) argv.push_back(a.data()), lengths.push_back(a.size());
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!context_ && !reconnect()) return failure("Redis is unreachable");
        auto* r = static_cast<redisReply*>(
            redisCommandArgv(context_, int(argv.size()), argv.data(), lengths.data()));
        if (r) {
            RedisReply out = convert(r);
            freeReplyObject(r);
            return out;
        }
        // The connection broke or timed out: hiredis cannot use it again.
        bool timedOut = context_->err == REDIS_ERR_IO && (errno == EAGAIN || errno == EWOULDBLOCK);
        // timedOut is read before this, since disconnecting frees context_ and may change errno.
        disconnect();
        if (timedOut) break;  // a stuck Redis: do not wait a second time
    }
    return failure("Redis did not answer");
}

}  // namespace rooms
