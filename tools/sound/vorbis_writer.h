// Encodes a mono or stereo buffer as an Ogg Vorbis file.
#pragma once

#include <string>

#include "dsp.h"

namespace sound {

struct EncodeOptions {
    float quality;      // libvorbisenc VBR quality, -0.1 .. 1.0
    int serial;         // fixed Ogg stream serial so the file is the same on every run
    std::string title;  // TITLE comment
};

// Returns false (after printing the path and reason) when the file cannot be written.
bool writeOggVorbis(const std::string& path, const Mono& mono, const EncodeOptions& options);
bool writeOggVorbis(const std::string& path, const Stereo& stereo, const EncodeOptions& options);

}  // namespace sound
