// The local date and time the game sees: the real clock, or a fixed start that advances with the frames
// (the driver's --date).
#pragma once

#include <ctime>

namespace engine {

class Clock {
public:
    std::time_t now() const;
    std::tm localTime() const;
    void setFixed(std::time_t start) {
        fixed_ = true;
        start_ = start;
        elapsed_ = 0;
    }
    bool isFixed() const { return fixed_; }
    void advance(double seconds) { elapsed_ += seconds; }

private:
    bool fixed_ = false;
    std::time_t start_ = 0;
    double elapsed_ = 0;
};

}  // namespace engine
