// One connection to a Redis server, over hiredis, with time-outs on connecting and on every command so
// that a Redis that is down or stuck costs a caller at most those time-outs. Not thread-safe: each
// thread that talks to Redis has a connection of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace rooms {

// A reply, read into plain values: hiredis's own reply object never leaves Redis.cpp.
struct RedisReply {
    enum class Type { Error, Nil, Integer, Text, Array } type = Type::Error;
    long long integer = 0;
    std::string text;  // a string, a status or the error's message
    std::vector<RedisReply> items;
    bool ok() const { return type != Type::Error; }
};

class Redis {
public:
    Redis(std::string host, uint16_t port, int connectMs, int commandMs);
    ~Redis();
    Redis(const Redis&) = delete;
    Redis& operator=(const Redis&) = delete;

    // Runs one command; on a lost connection it reconnects once first. An error reply when Redis cannot
    // be reached (then it is not tried again before `retryMs` has passed) or answers with an error.
    RedisReply command(const std::vector<std::string>& args);
    bool connected() const { return context_ != nullptr; }

private:
    bool reconnect();
    void disconnect();
    std::string host_;
    uint16_t port_;
    int connectMs_, commandMs_;
    redisContext* context_ = nullptr;
    double nextTry_ = 0;
};

}  // namespace rooms
