// Gold and hint balances and the versus records: every change saturates at kMaxBalance, the most the
// nine-digit counters show, and a count never goes below zero, whatever a stored file or the host says.
#pragma once

#include <algorithm>

constexpr int kMaxBalance = 999999999;

// `balance` changed by `amount`, kept within 0 and kMaxBalance.
inline int creditBalance(int balance, long long amount) {
    return int(
        std::clamp(static_cast<long long>(balance) + amount, 0LL, static_cast<long long>(kMaxBalance)));
}
