#!/usr/bin/env python3
"""Compares the screenshots of two scenario-shots.sh runs pixel for pixel (decoded, so a different PNG
encoder or compression level does not count). Prints each difference; exits 1 when any differs or is
missing on one side."""
import struct
import sys
import zlib
from pathlib import Path


def pixels(path):
    data = path.read_bytes()
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = head[:4]
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bpp = max(1, channels * depth // 8)
    stride = (width * channels * depth + 7) // 8
    raw = zlib.decompress(idat)
    out, prev = bytearray(), bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return (width, height, colour, depth), bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compare-shots.py BEFORE_DIR AFTER_DIR")
    before, after = Path(sys.argv[1]), Path(sys.argv[2])
    status, count = 0, 0
    for f in sorted(before.rglob("*.png")):
        rel = f.relative_to(before)
        other = after / rel
        count += 1
        if not other.exists():
            print("missing:", rel)
            status = 1
        elif f.read_bytes() != other.read_bytes() and pixels(f) != pixels(other):
            print("differs:", rel)
            status = 1
    print(count, "screenshots compared")
    sys.exit(status)


if __name__ == "__main__":
    main()
