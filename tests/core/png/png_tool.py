#!/usr/bin/python3
"""Makes and dumps PNG files with pypng (Debian python3-png) for the reader
and writer tests.

  png_tool.py make OUT MODE DEPTH WIDTH HEIGHT [trns] [interlace] [chunk=N]
      MODE: palette, grey, rgb, greya, rgba.  Pixels follow a fixed pattern;
      palette images get 2**DEPTH entries (at most 256).
  png_tool.py dump FILE
      Prints the header, the palette (with tRNS alpha), the transparent key
      and every sample value, one line each, as the tests parse them.
"""
import sys

import png


def pattern(mode, depth, width, height):
    top = (1 << depth) - 1
    planes = {"palette": 1, "grey": 1, "rgb": 3, "greya": 2, "rgba": 4}[mode]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            for p in range(planes):
                row.append((x * 7 + y * 13 + p * 5 + x * y) % (top + 1))
        rows.append(row)
    return rows


def make(args):
    out, mode, depth, width, height = args[0], args[1], int(args[2]), int(args[3]), int(args[4])
    opts = args[5:]
    kw = {"bitdepth": depth, "interlace": "interlace" in opts}
    for o in opts:
        if o.startswith("chunk="):
            kw["chunk_limit"] = int(o[6:])
    rows = pattern(mode, depth, width, height)
    if mode == "palette":
        n = min(1 << depth, 256)
        pal = []
        for i in range(n):
            entry = ((i * 37) % 256, (i * 91 + 17) % 256, (255 - i * 53) % 256)
            if "trns" in opts and i < n // 2:
                entry = entry + ((i * 29) % 256,)
            pal.append(entry)
        kw["palette"] = pal
    else:
        kw["greyscale"] = mode in ("grey", "greya")
        kw["alpha"] = mode in ("greya", "rgba")
        if "trns" in opts:
            first = tuple(rows[0][:1 if kw["greyscale"] else 3])
            kw["transparent"] = first[0] if kw["greyscale"] else first
    with open(out, "wb") as f:
        png.Writer(width, height, **kw).write(f, rows)


def dump(args):
    r = png.Reader(filename=args[0])
    width, height, rows, info = r.read()
    rows = [list(row) for row in rows]
    print("size", width, height)
    print("depth", info["bitdepth"])
    print("planes", info["planes"])
    if "palette" in info:
        flat = []
        for e in info["palette"]:
            e = tuple(e)
            flat.extend(e if len(e) == 4 else e + (255,))
        print("palette", len(info["palette"]), *flat)
    if "transparent" in info:
        t = info["transparent"]
        t = t if isinstance(t, tuple) else (t,)
        print("transparent", *t)
    flat = [v for row in rows for v in row]
    print("samples", *flat)


if __name__ == "__main__":
    {"make": make, "dump": dump}[sys.argv[1]](sys.argv[2:])
