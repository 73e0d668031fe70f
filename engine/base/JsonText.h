// Parsing JSON text that comes from outside (files, the host, the network) without trusting it.
//
//   Json::Value v;
//   if (engine::json::parse(text, v) && v.isObject()) ...
//
// `parse` never throws: a document nested deeper than kMaxDepth arrays and objects is refused before
// the parser sees it, and anything the parser throws is caught. A leading UTF-8 byte-order mark is
// skipped and comments are accepted. On failure `out` is null and `error` (when given) says why.
#pragma once

#include <json/json.h>

#include <string>

namespace engine::json {

// Deeper nesting than any of our documents uses; jsoncpp throws past about a thousand.
constexpr int kMaxDepth = 64;

bool parse(const std::string& text, Json::Value& out, std::string* error = nullptr);

// The deepest array/object nesting in `text`, counting brackets outside strings and comments; stops
// counting once `limit` is passed.
int nestingDepth(const std::string& text, int limit = kMaxDepth);

}  // namespace engine::json
