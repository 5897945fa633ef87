#!/usr/bin/env python3
# How far apart two screenshots are: the mean difference of their red, green and blue, from 0
# to 255, over a rectangle (x0,y0,x1,y1, y down; the whole frame by default), printed as a
# number. No imaging library needed.
import os, sys

# The PNG reader lives with the scripts (the contact sheet reads PNGs too).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from png_read import load  # noqa: E402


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
