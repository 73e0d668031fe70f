/*
 * Builds the queue's records: the shorter createWithStack() forms pass 0 for absent arguments to
 * the longest, which alone allocates and fills the object, so a reader finds 0 wherever a code
 * carries no value.
 */
#include "game/net/MessageStack.h"

engine::RefPtr<MessageStack> MessageStack::createWithStack(int message) {
    return createWithStack(message, 0, 0);
}

engine::RefPtr<MessageStack> MessageStack::createWithStack(int message, int value1) {
    return createWithStack(message, value1, 0);
}

engine::RefPtr<MessageStack> MessageStack::createWithStack(int message, int value1, int value2) {
    engine::RefPtr<MessageStack> m(new MessageStack());
    m->initWithMessageStack(message, value1, value2);
    return m;
}

bool MessageStack::initWithMessageStack(int message, int value1, int value2) {
    this->message = message;
    this->value1 = value1;
    this->value2 = value2;
    return true;
}
