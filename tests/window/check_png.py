#!/usr/bin/env python3
# Checks a screenshot: a 720 x 1280 PNG that is not a single colour (no imaging library needed).
# Optional arguments "x,y=r,g,b" also require the pixel at (x, y) (y down) to have about that
# colour (each channel within 24).
import os, sys

# The PNG reader lives with the scripts (the contact sheet reads PNGs too).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from png_read import load  # noqa: E402

expected = []
for arg in sys.argv[2:]:
    at, rgb = arg.split("=")
    expected.append((tuple(map(int, at.split(","))), tuple(map(int, rgb.split(",")))))
pixels = {}

width, height, channels, rows = load(sys.argv[1])
if (width, height) != (720, 1280):
    sys.exit(f"FAIL: screenshot is {width}x{height}, expected 720x1280")
stride = width * channels
colours = set()
for y in range(0, height, 8):
    colours.update(bytes(rows[y][x:x + channels]) for x in range(0, stride, channels * 8))
for (px, py), _ in expected:
    if 0 <= py < height and 0 <= px < width:
        pixels[(px, py)] = tuple(rows[py][px * channels:px * channels + 3])
if len(colours) < 2:
    sys.exit("FAIL: the screenshot is a single colour")
for at, rgb in expected:
    got = pixels.get(at)
    if got is None or any(abs(g - e) > 24 for g, e in zip(got, rgb)):
        sys.exit(f"FAIL: the pixel at {at} is {got}, expected about {rgb}")
    print(f"ok: the pixel at {at} is {got}")
print(f"ok: screenshot 720x1280 with {len(colours)} sampled colours")
