/*
 * Gives the time as the fixed start plus the whole seconds elapsed, or from the system clock.
 */
#include "engine/services/Clock.h"

namespace engine {

std::time_t Clock::now() const {
    return fixed_ ? start_ + std::time_t(elapsed_) : std::time(nullptr);
}

std::tm Clock::localTime() const {
    std::time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

}  // namespace engine
