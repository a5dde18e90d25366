#!/usr/bin/env python3
"""Prints the largest difference between two 32-bit float WAV files of the same layout, in units
of full scale; exits 1 when it exceeds 1e-9 or the files' layouts differ."""
import struct
import sys

LIMIT = 1e-9


def samples(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(path + " is not a WAV file")
    position, layout, payload = 12, None, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack_from("<I", data, position + 4)[0]
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", body)
            if tag == 0xFFFE:   # WAVE_FORMAT_EXTENSIBLE: the sub-format's tag
                tag = struct.unpack_from("<H", body, 24)[0]
            layout = (tag, channels, rate, bits)
        elif chunk == b"data":
            payload = body
        position += 8 + size + (size & 1)
    if layout is None or payload is None or layout[0] != 3 or layout[3] != 32:
        raise ValueError(path + " is not 32-bit float")
    return layout, struct.unpack("<%df" % (len(payload) // 4), payload[:len(payload) // 4 * 4])


def main():
    (layout_a, a), (layout_b, b) = samples(sys.argv[1]), samples(sys.argv[2])
    if layout_a != layout_b or len(a) != len(b):
        print("layouts differ: %s, %d samples vs %s, %d samples" % (layout_a, len(a), layout_b, len(b)))
        return 1
    worst = max(abs(x - y) for x, y in zip(a, b))
    differing = sum(1 for x, y in zip(a, b) if x != y)
    print("max difference %.3g of full scale, %d of %d samples differ" % (worst, differing, len(a)))
    return 1 if worst > LIMIT else 0


if __name__ == "__main__":
    sys.exit(main())
