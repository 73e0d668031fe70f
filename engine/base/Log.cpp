/*
 * Writes a tagged, printf-formatted line to stderr and adds the line break itself, so callers
 * leave it out.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

void logLine(const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::fprintf(stderr, "[%s] ", tag);
    std::vfprintf(stderr, fmt, ap);
    std::fputc('\n', stderr);
    va_end(ap);
}

}  // namespace engine
