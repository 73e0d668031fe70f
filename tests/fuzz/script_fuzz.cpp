// The driver's script parser on any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/driver/Script.h"

// Runs the whole input, null bytes included, through four parser entry points and ignores their
// results, so only a crash, a hang or an escaping exception counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    driver::ScriptError error;
    driver::parseScript(text, {"host"}, error);
    std::string message;
    driver::tokenize(text, message);
    double number;
    long integer;
    driver::parseNumber(text, number);
    driver::parseInt(text, integer);
    return 0;
}
