// The picture cache's disk work, free of engine types: a folder kept under a byte budget by removing
// its oldest files. Runs on the engine's file thread.
#pragma once

#include <cstdint>
#include <string>

namespace promo {

// Removes the folder's oldest files (by modification time, then name) until the rest take at most
// `budgetBytes`; the file named `keep` stays whatever its age. Answers the bytes left.
uintmax_t trimToBudget(const std::string& folder, uintmax_t budgetBytes, const std::string& keep);

}  // namespace promo
