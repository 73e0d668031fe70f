// A fast decoder for the PNGs our own sheets are: 8-bit RGBA, not interlaced, no chunk that changes the
// colours. It reads the whole file, checks every chunk's length and CRC, inflates the joined IDATs with
// libdeflate and unfilters the rows. Any other PNG is left to libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

enum class RgbaPngResult {
    NotMine,  // not a PNG this decoder reads (another colour type, bit depth, interlace, colour chunks):
              // nothing was written
    Failed,   // a broken file (the fault in `fault`); `pixels` may hold part of the picture
    Decoded,  // every pixel written
};

// Decodes the PNG held in `file` (`size` bytes) into `pixels` (R G B A bytes, rows `pitch` bytes apart),
// when its header says `w` × `h`; a header of another size fails. Reads nothing outside `file`. `spare`:
// the bytes `pixels` holds past its last row; with at least `h` of them and rows `w` × 4 bytes apart the
// rows are inflated into `pixels` itself and unfiltered in place, with no second copy of the picture.
RgbaPngResult decodeRgbaPng(const uint8_t* file, size_t size, uint8_t* pixels, int w, int h, int pitch,
                            std::string* fault = nullptr, size_t spare = 0);
// The same from a file; a failure is logged with its fault. Any thread.
RgbaPngResult decodeRgbaPngFile(const std::string& fullPath, uint8_t* pixels, int w, int h, int pitch,
                                size_t spare = 0);

// The rows' unfiltering alone: `filtered` holds `h` rows of a filter byte and `w` × 4 bytes. Both codes
// give the same bytes; the vector one is used where the processor has it (every x86-64 has SSE2).
enum class UnfilterCode { Portable, Vector };
bool hasVectorUnfilter();
// False (with the row in `badRow`) at a filter byte other than 0 … 4.
bool unfilterRgbaRows(const uint8_t* filtered, uint8_t* pixels, int w, int h, int pitch, UnfilterCode code,
                      int* badRow = nullptr);
// The same where the rows were inflated: `rows` holds them as stored and then, from its start, unfiltered
// (rows w × 4 bytes apart); a few rows at a time are read from a copy.
bool unfilterRgbaRowsInPlace(uint8_t* rows, int w, int h, UnfilterCode code, int* badRow = nullptr);

}  // namespace engine
