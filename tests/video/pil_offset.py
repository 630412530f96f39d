#!/usr/bin/python3
"""Shifts a picture with wrap-around as a scrolled plane shows it:
pil_offset.py IN SCROLL_X SCROLL_Y WIDTH HEIGHT OUT writes the RGB bytes of
the top-left WIDTH x HEIGHT pixels of ImageChops.offset(IN, -SCROLL_X,
-SCROLL_Y)."""
import sys

from PIL import Image, ImageChops


def main(src, sx, sy, w, h, out):
    img = Image.open(src).convert("RGB")
    shifted = ImageChops.offset(img, -int(sx), -int(sy))
    with open(out, "wb") as f:
        f.write(shifted.crop((0, 0, int(w), int(h))).tobytes())


if __name__ == "__main__":
    main(*sys.argv[1:])
