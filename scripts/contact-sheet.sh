#!/usr/bin/env bash
# Writes the contact sheet (one screenshot of every scene and popup, `volley --screenshot-all`)
# into a folder, on a fresh profile in a hidden window, and with --docs also the small copies
# the README shows (docs/*.png, a third of the size). No imaging library is needed.
# Usage: scripts/contact-sheet.sh [OUT_DIR] [--docs]     (OUT_DIR defaults to build/contact-sheet)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/contact-sheet}"
volley="${VOLLEY:-build/release/src/volley}"
[ -x "$volley" ] || { echo "contact-sheet: build the game first ($volley is missing)" >&2; exit 2; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
rm -rf "$out"
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen "$volley" --hidden-window --data-dir "$data" \
  --log-url "" --config-url "" --screenshot-all "$out"
if [ "${2:-}" = --docs ]; then
  for name in scene-Game popup-POPUP_WIN scene-Menu popup-POPUP_PAUSE; do
    PYTHONPATH=scripts python3 - "$out/$name.png" "docs/$name.png" <<'PY'
import struct, sys, zlib

from png_read import load

w, h, ch, rows = load(sys.argv[1])
k = 3  # each pixel of the copy is the mean of a 3 x 3 block
out = bytearray()
for y in range(h // k):
    out.append(0)
    for x in range(w // k):
        for c in range(3):
            out.append(sum(rows[y * k + dy][(x * k + dx) * ch + c] for dy in range(k)
                           for dx in range(k)) // (k * k))

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w // k, h // k, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
  done
  echo "contact-sheet: docs/*.png written"
fi
