#!/usr/bin/env bash
# An installed tree runs on its own: `cmake --install` into a fresh prefix, then both programs
# started from elsewhere find their assets beside themselves, and no path of the source or
# build tree is written into them.
set -u
BUILD="$1"
SOURCE="$2"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail=0
cmake --install "$BUILD" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
for p in volley volley-sim; do
  [ -x "$prefix/bin/$p" ] || { echo "FAIL: $p not installed"; fail=1; }
  if grep -a -q -F "$SOURCE" "$prefix/bin/$p"; then
    echo "FAIL: $p holds the source path $SOURCE"; fail=1
  fi
done
[ -f "$prefix/share/volley/assets/Stages/stage1.json" ] || { echo "FAIL: stages not installed"; fail=1; }
for clip in SFX/WallHit SFX/Destroy Music/Bgm1 Music/Bgm2; do
  [ -f "$prefix/share/volley/assets/Sounds/$clip.wav" ] || { echo "FAIL: $clip not installed"; fail=1; }
done
cd "$prefix" || exit 1
data="$prefix/data"
if "$prefix/bin/volley" --headless --stage 1 --frames 120 --data-dir "$data" >"$prefix/out" 2>&1 &&
   ! grep -q -i "not found\|cannot open" "$prefix/out"; then
  echo "ok: installed volley plays stage 1"
else
  echo "FAIL: installed volley"; cat "$prefix/out"; fail=1
fi
if "$prefix/bin/volley-sim" --stages 1 --bot --candidates 4 --json >"$prefix/out" 2>&1 &&
   grep -q '"won":true' "$prefix/out"; then
  echo "ok: installed volley-sim wins stage 1"
else
  echo "FAIL: installed volley-sim"; cat "$prefix/out"; fail=1
fi
exit $fail
