#!/usr/bin/env python3
# Checks a screenshot: a 720 x 1280 PNG that is not a single colour (no imaging library needed).
# Optional arguments "x,y=r,g,b" also require the pixel at (x, y) (y down) to have about that
# colour (each channel within 24).
import struct, sys, zlib

expected = []
for arg in sys.argv[2:]:
    at, rgb = arg.split("=")
    expected.append((tuple(map(int, at.split(","))), tuple(map(int, rgb.split(",")))))
pixels = {}

data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("FAIL: not a PNG")
pos, idat, width, height, depth, ctype = 8, b"", 0, 0, 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
if (width, height) != (720, 1280):
    sys.exit(f"FAIL: screenshot is {width}x{height}, expected 720x1280")
channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(ctype)
if depth != 8 or not channels:
    sys.exit(f"FAIL: unexpected PNG format (depth {depth}, colour type {ctype})")
raw = zlib.decompress(idat)
stride = width * channels
prev = bytearray(stride)
colours = set()
for y in range(height):
    f = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):  # undo the PNG row filter
        a = line[i - channels] if i >= channels else 0
        b = prev[i]
        c = prev[i - channels] if i >= channels else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    if y % 8 == 0:
        colours.update(bytes(line[x:x + channels]) for x in range(0, stride, channels * 8))
    for (px, py), _ in expected:
        if py == y:
            pixels[(px, py)] = tuple(line[px * channels:px * channels + 3])
    prev = line
if len(colours) < 2:
    sys.exit("FAIL: the screenshot is a single colour")
for at, rgb in expected:
    got = pixels.get(at)
    if got is None or any(abs(g - e) > 24 for g, e in zip(got, rgb)):
        sys.exit(f"FAIL: the pixel at {at} is {got}, expected about {rgb}")
    print(f"ok: the pixel at {at} is {got}")
print(f"ok: screenshot 720x1280 with {len(colours)} sampled colours")
