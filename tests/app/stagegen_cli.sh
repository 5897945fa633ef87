#!/usr/bin/env bash
# stagegen from the command line: bad options are refused with exit code 2 and write nothing;
# a small run writes the stage file, the report and the plot, and volley-sim's bot wins the
# stage as written.
# Usage: stagegen_cli.sh path/to/stagegen path/to/volley-sim
set -u
GEN="${1:?usage: stagegen_cli.sh stagegen volley-sim}"
SIM="${2:?usage: stagegen_cli.sh stagegen volley-sim}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
refused() {  # what, arguments...
  local what="$1"
  shift
  "$GEN" --out "$work" "$@" >"$work/out" 2>&1
  local code=$?
  if [ "$code" = 2 ]; then
    echo "ok: refused $what"
  else
    echo "FAIL: $what: exit $code"
    cat "$work/out"
    fail=1
  fi
}
refused "tutorial stages" --stages 3-9
refused "a range backwards" --stages 20-12
refused "a share above 1" --win-from 1.5
refused "a share that is no number" --star-share abc
refused "no runs" --runs 0
refused "an unknown option" --fast
"$GEN" --out "$work/none" >"$work/out" 2>&1
[ $? = 2 ] && echo "ok: refused a missing folder" || { echo "FAIL: a missing folder"; fail=1; }
if ls "$work"/stage*.json >/dev/null 2>&1; then
  echo "FAIL: a refused run wrote stage files"
  fail=1
fi

if "$GEN" --stages 12 --runs 2 --candidates 4 --threads 2 --out "$work" >"$work/out" 2>&1; then
  echo "ok: $(tail -n 1 "$work/out")"
else
  echo "FAIL: stagegen could not make stage 12"
  cat "$work/out"
  fail=1
fi
[ -s "$work/stage12.json" ] || { echo "FAIL: no stage12.json"; fail=1; }
[ "$(wc -l <"$work/balance-report.csv")" = 2 ] || { echo "FAIL: the report is not one stage"; fail=1; }
head -c 8 "$work/balance-plot.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" ||
  { echo "FAIL: the plot is not a PNG"; fail=1; }
mkdir -p "$work/assets/Stages"
for n in $(seq 1 11); do cp "$work/stage12.json" "$work/assets/Stages/stage$n.json"; done
cp "$work/stage12.json" "$work/assets/Stages/"
if "$SIM" --stages 12 --assets "$work/assets" --bot --candidates 4 --json 2>/dev/null |
  grep -q '"won":true'; then
  echo "ok: the bot wins the stage as written"
else
  echo "FAIL: the bot does not win the stage it was balanced for"
  fail=1
fi
exit $fail
