// Splitting a text at a set of delimiter characters.
#pragma once

#include <string>
#include <vector>

// The pieces between delimiters, in order; empty pieces are dropped.
std::vector<std::string> stringSplit(const std::string& text, const std::string& delimiters);
