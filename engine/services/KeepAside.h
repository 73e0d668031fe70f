// Moving a file that could not be used out of the way without losing it: "NAME.corrupt" holds the
// newest copy, "NAME.corrupt.2" and "NAME.corrupt.3" older ones; the oldest beyond that is dropped.
#pragma once

#include <string>

namespace engine {

constexpr int kKeptAsideCopies = 3;
constexpr const char* kKeptAsideSuffix = ".corrupt";

// The name of kept copy `generation` (1 = newest) of `path`.
std::string keptAsideName(const std::string& path, int generation = 1);

// Renames `path` to its newest kept-aside name, shifting older copies; false when it stays in place.
bool keepAside(const std::string& path);

// keepAside for a file that could not be used, saying so on stderr: "[tag] NAME is `why`; kept as
// NAME.corrupt" or "…; left in place and not written". The caller must not write over a file left in place.
bool keepAsideAndSay(const std::string& path, const char* tag, const char* why);

}  // namespace engine
