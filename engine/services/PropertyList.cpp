/*
 * Turns the top dictionary of a property list into a flat map of texts. readPropertyListFile
 * fetches the text under a size limit and hands it to parsePropertyList, which pairs each key with
 * the node after it and keeps those that scalarText accepts.
 */
#include "engine/services/PropertyList.h"

#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

// The text of a plain value element; false for arrays, dictionaries and unknown elements.
bool scalarText(const pugi::xml_node& v, std::string& out) {
    const char* name = v.name();
    if (!std::strcmp(name, "string") || !std::strcmp(name, "integer") || !std::strcmp(name, "real") ||
        !std::strcmp(name, "date")) {
        out = v.text().get();
        return true;
    }
    // These elements carry their value in their name, so <true/> yields "true".
    if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
        out = name;
        return true;
    }
    return false;
}

}  // namespace

PropertyListResult parsePropertyList(const std::string& xml) {
    PropertyListResult r;
    pugi::xml_document doc;
    // A document cut short still yields the elements read before the fault.
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A dictionary that is the root, without a plist around it, is accepted too. With neither, the
    // loop has nothing to visit and the result is incomplete.
    if (!dict) dict = doc.child("dict");
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // The default parse mode drops comments and blank text, so the next node is normally the
        // value's element.
        pugi::xml_node value = key.next_sibling();
        std::string text;
        // A key followed directly by another key has no value and is skipped, without taking the
        // next one's. A repeated key keeps its last plain value.
        if (value && std::strcmp(value.name(), "key") != 0 && scalarText(value, text))
            r.values[key.text().get()] = text;
    }
    r.complete = bool(parsed) && bool(dict);
    return r;
}

PropertyListResult readPropertyListFile(const std::string& name) {
    std::string text;
    const auto read = Engine::get().files().readFileUpTo(name, kMaxPropertyListBytes, text);
    if (read == FileUtils::ReadResult::TooLarge)
        logLine("main", "%s is larger than %zu bytes; not read", name.c_str(), kMaxPropertyListBytes);
    // Missing, too large and empty files all end here.
    if (text.empty()) return {};
    return parsePropertyList(text);
}

}  // namespace engine
