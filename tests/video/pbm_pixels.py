#!/usr/bin/python3
"""Reads a binary PBM (P4) file with the standard library and prints
"size W H", "raster OFFSET" (the byte where the pixel rows start) and one
line of 0s and 1s per row, 1 being black."""
import sys


def main(path):
    data = open(path, "rb").read()
    pos = 0
    fields = []
    while len(fields) < 3:
        c = data[pos:pos + 1]
        if c == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
        elif c.isspace():
            pos += 1
        else:
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
    if fields[0] != b"P4":
        sys.exit("not a binary PBM file")
    width, height = int(fields[1]), int(fields[2])
    pos += 1  # the single whitespace byte after the height
    stride = (width + 7) // 8
    print("size", width, height)
    print("raster", pos)
    for y in range(height):
        row = data[pos + y * stride:pos + (y + 1) * stride]
        print("".join(str((row[x // 8] >> (7 - x % 8)) & 1) for x in range(width)))


main(sys.argv[1])
