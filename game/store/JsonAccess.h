// Reading store documents without trusting them: every accessor answers the documented default for a
// missing member, a wrong type or an index out of range, and parsing never throws.
#pragma once

#include <json/json.h>

#include <string>

namespace store_json {

// Parses `text` (comments collected) into `out`; false unless it is a JSON object.
bool parseObject(const std::string& text, Json::Value& out);

// The member `name` of an object, or null.
const Json::Value& member(const Json::Value& obj, const char* name);
// Element `index` of an array, or null.
const Json::Value& element(const Json::Value& arr, int index);
// The array's length, 0 for anything that is not an array.
int length(const Json::Value& arr);

int toInt(const Json::Value& v);        // 0 unless a number (or bool) within int range
unsigned toUInt(const Json::Value& v);  // 0 unless a number (or bool) within unsigned range
bool toBool(const Json::Value& v);      // false unless a bool or a number

}  // namespace store_json
