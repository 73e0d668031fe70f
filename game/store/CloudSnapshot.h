// The cloud snapshot: the carried part of the store as one compact JSON text (styled writer output
// with every space and line feed removed), and the application of a received one.
#pragma once

#include <json/json.h>

#include <string>

namespace cloud_snapshot {

// Builds the text from the record, game and array groups.
std::string build(const Json::Value& record, const Json::Value& game, const Json::Value& arrays);

// Writes the carried members of `snapshot` (a parsed object) into the groups; missing or non-numeric
// members and entries become 0. The carried arrays should already have their full length; a trailing slot is
// never overwritten.
void apply(const Json::Value& snapshot, Json::Value& record, Json::Value& game, Json::Value& arrays);

}  // namespace cloud_snapshot
