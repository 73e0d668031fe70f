/*
 * Reads JSON values whose shape is not known beforehand. The lookups return references, so a
 * failed one refers to a single static null that outlives the call, and lookups and conversions
 * can be chained without checks in between.
 */
#include "game/store/JsonAccess.h"

#include "engine/base/JsonText.h"

namespace store_json {

namespace {
const Json::Value& nullValue() {
    static const Json::Value null;
    return null;
}
}  // namespace

bool parseObject(const std::string& text, Json::Value& out) {
    return engine::json::parse(text, out) && out.isObject();
}

const Json::Value& member(const Json::Value& obj, const char* name) {
    if (!obj.isObject()) return nullValue();
    return obj[name];
}

const Json::Value& element(const Json::Value& arr, int index) {
    if (!arr.isArray() || index < 0 || index >= int(arr.size())) return nullValue();
    return arr[Json::ArrayIndex(index)];
}

int length(const Json::Value& arr) {
    return arr.isArray() ? int(arr.size()) : 0;
}

int toInt(const Json::Value& v) {
    if (v.isNull() || v.isString() || v.isArray() || v.isObject()) return 0;
    // The range check comes first because asInt throws on a number that does not fit: 3000000000
    // answers 0 here.
    return v.isConvertibleTo(Json::intValue) ? v.asInt() : 0;
}

unsigned toUInt(const Json::Value& v) {
    if (v.isNull() || v.isString() || v.isArray() || v.isObject()) return 0;
    return v.isConvertibleTo(Json::uintValue) ? v.asUInt() : 0;
}

bool toBool(const Json::Value& v) {
    return (v.isBool() || v.isNumeric()) && v.asBool();
}

}  // namespace store_json
