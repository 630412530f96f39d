#!/usr/bin/python3
"""Artwork test pictures made and read back with pypng (Debian python3-png).

  artwork_png.py make OUT KIND WIDTH HEIGHT [screen=TEXT] [zip=ZIPFILE]
      KIND: palette, palette_trns, palette4_sparse (4 bits per pixel, tRNS,
      only even entries used), rgb, rgba, rgb16, grey, interlaced.
      screen=TEXT adds a tEXt "Screen" entry through pypng's chunk writer;
      zip=ZIPFILE stores the picture as member OUT of that zip instead.
  artwork_png.py dump FILE
      Prints "size W H" and "rgba" with every pixel's red, green, blue and
      alpha as pypng reads them (alpha 255 where the file has none).
"""
import io
import sys
import zipfile

import png


def sample(x, y, p, top):
    return (x * 53 + y * 101 + p * 71 + x * y * 13) % (top + 1)


def make(args):
    out, kind, width, height = args[0], args[1], int(args[2]), int(args[3])
    opts = dict(o.split("=", 1) for o in args[4:])
    kw = {}
    if kind in ("palette", "palette_trns", "palette4_sparse"):
        n = 12
        if kind == "palette4_sparse":
            rows = [[(x * 5 + y * 3) % 6 * 2 for x in range(width)] for y in range(height)]
        else:
            rows = [[(x * 5 + y * 3) % n for x in range(width)] for y in range(height)]
        pal = []
        for i in range(n):
            e = ((i * 37 + 5) % 256, (i * 91 + 17) % 256, (255 - i * 53) % 256)
            if kind != "palette" and i < 7:  # entries 7 and up have no tRNS byte
                e = e + ((i * 41 + 3) % 256,)
            pal.append(e)
        kw["palette"] = pal
        kw["bitdepth"] = 4 if kind == "palette4_sparse" else 8
    elif kind in ("grey",):
        rows = [[sample(x, y, 0, 255) for x in range(width)] for y in range(height)]
        kw["greyscale"] = True
    else:
        planes = 4 if kind == "rgba" else 3
        top = 65535 if kind == "rgb16" else 255
        rows = [[sample(x, y, p, top) for x in range(width) for p in range(planes)] for y in range(height)]
        kw["alpha"] = planes == 4
        kw["greyscale"] = False
        kw["bitdepth"] = 16 if kind == "rgb16" else 8
        kw["interlace"] = kind == "interlaced"
    buf = io.BytesIO()
    png.Writer(width, height, **kw).write(buf, rows)
    data = buf.getvalue()
    if "screen" in opts:
        chunks = list(png.Reader(bytes=data).chunks())
        chunks.insert(len(chunks) - 1, (b"tEXt", b"Screen\0" + opts["screen"].encode()))
        buf = io.BytesIO()
        png.write_chunks(buf, chunks)
        data = buf.getvalue()
    if "zip" in opts:
        with zipfile.ZipFile(opts["zip"], "a", zipfile.ZIP_DEFLATED) as z:
            z.writestr(out, data)
    else:
        with open(out, "wb") as f:
            f.write(data)


def dump(args):
    width, height, rows, _ = png.Reader(filename=args[0]).asRGBA8()
    print("size", width, height)
    print("rgba", *[v for row in rows for v in row])


if __name__ == "__main__":
    {"make": make, "dump": dump}[sys.argv[1]](sys.argv[2:])
