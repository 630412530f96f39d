#!/usr/bin/python3
"""pil_orient.py DIR: DIR holds code0.png .. code7.png, one picture drawn
under each screen orientation code (bit 0 mirror x, bit 1 mirror y, bit 2
exchange x and y first).  Each must equal PIL's own transposes of code0.png.
Prints '8 codes match' or the first difference."""
import sys

from PIL import Image


def expected(img, code):
    if code & 4:
        img = img.transpose(Image.Transpose.TRANSPOSE)
    if code & 1:
        img = img.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    if code & 2:
        img = img.transpose(Image.Transpose.FLIP_TOP_BOTTOM)
    return img


def main(folder):
    base = Image.open(f"{folder}/code0.png").convert("RGB")
    colours = len(set(base.getdata()))
    if colours < 8:
        print(f"code 0 picture has only {colours} colours")
        return 1
    for code in range(8):
        got = Image.open(f"{folder}/code{code}.png").convert("RGB")
        want = expected(base, code)
        if got.size != want.size:
            print(f"code {code}: size {got.size}, want {want.size}")
            return 1
        if list(got.getdata()) != list(want.getdata()):
            diff = next(i for i, (a, b) in enumerate(zip(got.getdata(), want.getdata())) if a != b)
            print(f"code {code}: first difference at {diff % got.size[0]},{diff // got.size[0]}")
            return 1
    print("8 codes match")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
