#!/usr/bin/env bash
# The volley program from the command line: headless frames, bad options.
set -u
VOLLEY="$1"
fail=0
check() {  # name expected-code actual-code
  if [ "$2" != "$3" ]; then echo "FAIL: $1 exited $3, expected $2"; fail=1; else echo "ok: $1"; fi
}
data=$(mktemp -d)
"$VOLLEY" --headless --frames 30 --data-dir "$data" >/dev/null 2>&1; check "headless 30 frames" 0 $?
"$VOLLEY" --headless --stage 1 --frames 300 --data-dir "$data" >/dev/null 2>&1; check "headless stage 1" 0 $?
"$VOLLEY" --headless --stage 999 --frames 30 --data-dir "$data" >/dev/null 2>&1; check "headless stage past the last" 0 $?
"$VOLLEY" --headless --frames 5 --data-dir "$data" --no-such-option >/dev/null 2>&1; check "unknown option" 2 $?
out=$("$VOLLEY" --bogus 2>&1); echo "$out" | grep -q -- "--bogus" || { echo "FAIL: unknown option not named"; fail=1; }
# Without any display the window cannot open: a plain message, not a crash.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$VOLLEY" --frames 5 --data-dir "$data" >/dev/null 2>"$data/err"
code=$?
check "no display" 3 $code
grep -q "xvfb-run" "$data/err" || { echo "FAIL: no-display message lacks the xvfb-run hint"; cat "$data/err"; fail=1; }
# The simulator: a missing stage file or a bad aim list is a usage error.
SIM="$(dirname "$VOLLEY")/volley-sim"
if [ -x "$SIM" ]; then
  "$SIM" --stage-file "$data/none.json" --aims 90 >/dev/null 2>&1; check "sim without a stage file" 2 $?
  echo '{"items":[{"objectType":"MaxBall","maxBall":3},{"objectType":"Block","blockType":0,"life":1,"xPos":0,"yPos":2}]}' >"$data/s.json"
  "$SIM" --stage-file "$data/s.json" --aims 90,x >/dev/null 2>&1; check "sim with a bad aim list" 2 $?
  out=$("$SIM" --stage-file "$data/s.json" --aims 90 --dump 2>/dev/null); check "sim run" 0 $?
  echo "$out" | grep -q '"phase":"Win"' || { echo "FAIL: the sim did not report the win: $out"; fail=1; }
fi
rm -rf "$data"
exit $fail
