// One-line diagnostics on stderr, printf style, with a tag.
#pragma once

namespace engine {

void logLine(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

}  // namespace engine
