/*
 * Encodes one or two channels of samples into an Ogg Vorbis file. The public overloads only gather
 * channel pointers; encode then sets up the encoder, writes the headers, feeds the audio in chunks
 * and moves the resulting packets through an Ogg stream to disk. Errors are reported on stderr and
 * returned as false.
 */
#include "vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace sound {
namespace {

constexpr int kChunkFrames = 1024;

// Without flush, only pages the library considers full are written; with flush, whatever is
// pending goes out too. Page data belongs to the stream, so it must be written before the next
// page is requested.
bool writePages(FILE* f, ogg_stream_state& os, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        if (std::fwrite(page.header, 1, page.header_len, f) != static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, page.body_len, f) != static_cast<size_t>(page.body_len))
            return false;
    }
    return true;
}

// All channels must be as long as channels[0], whose size sets the frame count.
bool encode(const std::string& path, const Mono* channels[], int channelCount, const EncodeOptions& opt) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "%s:0: cannot open for writing\n", path.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channelCount, kRate, opt.quality) != 0) {
        std::fprintf(stderr, "%s:0: vorbis_encode_init_vbr refused the settings\n", path.c_str());
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", opt.title.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "celloma sound_synth");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, opt.serial);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // Vorbis decoders expect these three headers first and in this order.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    bool ok = writePages(f, os, true);  // audio starts on a fresh page

    const size_t frames = channels[0]->size();
    // One extra pass with count 0 ends the stream: 2500 frames give 1024, 1024, 452 and 0. An
    // empty buffer goes straight to that pass.
    for (size_t pos = 0; ok; pos += kChunkFrames) {
        const size_t count = pos < frames ? std::min<size_t>(kChunkFrames, frames - pos) : 0;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(count));
            for (int c = 0; c < channelCount; ++c)
                for (size_t i = 0; i < count; ++i) buffer[c][i] = static_cast<float>((*channels[c])[pos + i]);
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(count));  // 0 marks the end of the stream
        // A chunk may complete no block or several, so drain everything ready before submitting
        // more.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // Testing ok first keeps an earlier failure from being overwritten and stops
                // further writes.
                ok = ok && writePages(f, os, false);
            }
        }
        if (count == 0) break;
    }
    ok = ok && writePages(f, os, true);

    // The info struct goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Buffered data may reach the disk only here, so a failed close counts as a failed write.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "%s:0: write failed\n", path.c_str());
    return ok;
}

}  // namespace

bool writeOggVorbis(const std::string& path, const Mono& mono, const EncodeOptions& options) {
    const Mono* channels[] = {&mono};
    return encode(path, channels, 1, options);
}

bool writeOggVorbis(const std::string& path, const Stereo& stereo, const EncodeOptions& options) {
    // Left comes first, as Vorbis orders stereo channels.
    const Mono* channels[] = {&stereo.left, &stereo.right};
    return encode(path, channels, 2, options);
}

}  // namespace sound
