#!/usr/bin/env bash
# The sound synthesiser: the same program writes the same bytes every time, and the sounds
# in the build folder are the ones it writes now; a bad command line or a folder it cannot
# write to is an error, not a crash.
# Usage: synth_test.sh path/to/volley-synth path/to/build/assets/Sounds
set -u
SYNTH="$1"
BUILT="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
"$SYNTH" "$work/a" >/dev/null && "$SYNTH" "$work/b" >/dev/null || { echo "FAIL: volley-synth"; exit 1; }
if diff -r "$work/a" "$work/b" >/dev/null; then
  echo "ok: two runs write the same bytes"
else
  echo "FAIL: two runs differ"; fail=1
fi
if diff -r -x .made "$work/a" "$BUILT" >/dev/null; then
  echo "ok: the build folder holds the sounds the synthesiser makes"
else
  echo "FAIL: $BUILT differs from what the synthesiser writes"; fail=1
fi
n=$(ls "$work/a/SFX" | wc -l)
[ "$n" -ge 20 ] && echo "ok: $n effects" || { echo "FAIL: only $n effects"; fail=1; }
"$SYNTH" >/dev/null 2>&1
[ $? = 2 ] && echo "ok: no folder is a usage error" || { echo "FAIL: no folder"; fail=1; }
touch "$work/file"
"$SYNTH" "$work/file/sub" >/dev/null 2>&1
[ $? = 1 ] && echo "ok: a folder it cannot write to fails" || { echo "FAIL: unwritable folder"; fail=1; }
exit $fail
