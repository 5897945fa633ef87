#!/usr/bin/env python3
# How far apart two screenshots are: the mean difference of their red, green and blue, from 0
# to 255, over a rectangle (x0,y0,x1,y1, y down; the whole frame by default), printed as a
# number. No imaging library needed.
import struct, sys, zlib


def load(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"FAIL: {path} is not a PNG")
    pos, idat, width, height, depth, ctype = 8, b"", 0, 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(ctype)
    if depth != 8 or not channels:
        sys.exit(f"FAIL: {path}: unexpected PNG format (depth {depth}, colour type {ctype})")
    raw = zlib.decompress(idat)
    stride = width * channels
    prev = bytearray(stride)
    rows = []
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
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


wa, ha, ca, a = load(sys.argv[1])
wb, hb, cb, b = load(sys.argv[2])
if (wa, ha) != (wb, hb):
    sys.exit(f"FAIL: the screenshots differ in size ({wa}x{ha}, {wb}x{hb})")
x0, y0, x1, y1 = map(int, sys.argv[3].split(",")) if len(sys.argv) > 3 else (0, 0, wa, ha)
total = count = 0
for y in range(y0, y1, 2):
    for x in range(x0, x1, 2):
        pa, pb = a[y][x * ca:x * ca + 3], b[y][x * cb:x * cb + 3]
        total += sum(abs(p - q) for p, q in zip(pa, pb))
        count += 3
print(f"{total / max(count, 1):.1f}")
