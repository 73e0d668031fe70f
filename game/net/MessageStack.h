// One queued message from the host: a record code and up to two arguments.
#pragma once

#include "engine/base/Ref.h"

// Record codes, one per byte-message letter that queues something.
enum StackCode : int {
    STACK_QUEUE_RESET = 200,      // "b"
    STACK_W = 201,                // "w"
    STACK_ROOM_CONNECTED = 202,   // "c"
    STACK_MATCH_START = 203,      // "s"
    STACK_OPPONENT_CELL = 204,    // "i": cell, state
    STACK_LEFT = 205,             // "l"
    STACK_ROOM_AGAIN = 206,       // "r"
    STACK_OPPONENT_LEFT = 207,    // "o"
    STACK_DISCONNECTED = 208,     // "d"
    STACK_ROOM_ERROR = 209,       // "e"
    STACK_OPPONENT_SOLVED = 211,  // "z": games solved
    STACK_PURCHASE = 212,         // "y": product index
    STACK_REWARD = 213,           // "x"
};

class MessageStack : public engine::Ref {
public:
    static engine::RefPtr<MessageStack> createWithStack(int message);
    static engine::RefPtr<MessageStack> createWithStack(int message, int value1);
    static engine::RefPtr<MessageStack> createWithStack(int message, int value1, int value2);
    bool initWithMessageStack(int message, int value1, int value2);

    int message = 0;
    int value1 = 0;
    int value2 = 0;
};
