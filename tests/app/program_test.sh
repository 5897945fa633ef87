#!/usr/bin/env bash
# The volley and volley-sim programs from the command line, as a player or a tester runs
# them: headless frames, every bad option refused with a message and exit code 2, and the
# profile shared by two copies of the game (or read by a tool) without losing progress.
set -u
VOLLEY="$1"
SIM="$(dirname "$VOLLEY")/volley-sim"
fail=0
check() {  # name expected-code actual-code
  if [ "$2" != "$3" ]; then echo "FAIL: $1 exited $3, expected $2"; fail=1; else echo "ok: $1"; fi
}
data=$(mktemp -d)
# The player's own data folder is never touched, whatever an option does wrong.
export XDG_DATA_HOME="$data/xdg"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT

"$VOLLEY" --headless --frames 30 --data-dir "$data/d" >/dev/null 2>&1; check "headless 30 frames" 0 $?
"$VOLLEY" --headless --stage 1 --frames 300 --data-dir "$data/d" >/dev/null 2>&1; check "headless stage 1" 0 $?
"$VOLLEY" --headless --scene Menu --frames 120 --data-dir "$data/d" >/dev/null 2>&1; check "headless menu" 0 $?
"$VOLLEY" --headless --scene Menu --stage 1 --frames 1 --data-dir "$data/d" >/dev/null 2>&1; check "--scene with --stage" 2 $?
"$VOLLEY" --headless --stage 0400 --frames 1 --data-dir "$data/d" >/dev/null 2>&1; check "--stage 0400 is stage four hundred, not 256" 2 $?
out=$("$VOLLEY" --bogus 2>&1); echo "$out" | grep -q -- "--bogus" || { echo "FAIL: unknown option not named"; fail=1; }
# Without any display the window cannot open: a plain message, not a crash.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$VOLLEY" --frames 5 --data-dir "$data/d" >/dev/null 2>"$data/err"
code=$?
check "no display" 3 $code
grep -q "xvfb-run" "$data/err" || { echo "FAIL: no-display message lacks the xvfb-run hint"; cat "$data/err"; fail=1; }

# Bad command lines: "program | message it must print | arguments". Each exits 2, prints the
# message on stderr and runs nothing (no frames, no profile written).
echo '{"items":[{"objectType":"MaxBall","maxBall":3},{"objectType":"Block","blockType":0,"life":1,"xPos":0,"yPos":2}]}' >"$data/s.json"
echo x >"$data/file"
S="--stage-file $data/s.json"
bad_lines=$(cat <<EOF
volley|--frames|--headless --frames -1
volley|--frames|--headless --frames 1e9x
volley|--frames|--headless --frames 99999999999999999999
volley|--ads|--headless --frames 1 --ads broken
volley|--seed|--headless --frames 1 --seed -1
volley|--seed|--headless --frames 1 --seed 18446744073709551616
volley|--seed|--headless --frames 1 --seed 0x10
volley|no such stage|--headless --frames 1 --stage 99999
volley|no such stage|--headless --frames 1 --stage 308
volley|--stage|--headless --frames 1 --stage 0
volley|--stage|--headless --frames 1 --stage 2147483648
volley|--data-dir|--headless --frames 1 --data-dir ''
volley|--data-dir|--headless --frames 1 --data-dir $data/file
volley|--assets|--headless --frames 1 --assets $data/none
volley|--assets|--headless --frames 1 --assets $data
volley|--log-file|--headless --frames 1 --log-file $data/none/volley.log
volley|--log-file|--headless --frames 1 --log-file $data
volley|--screenshot|--frames 1 --screenshot $data/none/last.png
volley|--screenshot|--headless --frames 1 --screenshot $data/last.png
volley|--no-vsync|--headless --frames 1 --no-vsync
volley|--hidden-window|--headless --frames 1 --hidden-window
volley|--screenshot-all|--headless --frames 1 --screenshot-all $data/sheet
volley|--screenshot-all|--frames 1 --screenshot-all $data/file
volley|--screenshot-all|--frames 1 --stage 1 --screenshot-all $data/sheet
volley|--colour-blind|--headless --frames 1 --colour-blind maybe
volley|--no-such-option|--headless --frames 1 --no-such-option
volley|--clock|--headless --frames 1 --clock 2027-02-29T12:00:00
volley|--clock|--headless --frames 1 --clock 2027-03-01T24:00:00
volley|--clock|--headless --frames 1 --clock 2027-03-01T23:59:60
volley|--clock|--headless --frames 1 --clock '2027-03-01 23:59:50'
volley|--clock|--headless --frames 1 --clock 2027-3-1T23:59:50
volley|--clock|--headless --frames 1 --clock 0000-01-01T00:00:00
volley|--clock|--headless --frames 1 --clock tomorrow
volley|--clock|--headless --frames 1 --clock ''
volley-sim|--aims|$S --aims nan,inf,1e6
volley-sim|--aims|$S --aims 90,inf
volley-sim|--aims|$S --aims 1e6
volley-sim|--aims|$S --aims -5
volley-sim|--aims|$S --aims 90,x
volley-sim|--aims|$S --aims ''
volley-sim|--angles|$S --bot --angles 30,nan
volley-sim|--stage-file|--stage-file $data/none.json --aims 90
volley-sim|--stage-file|--stage-file $data --aims 90
volley-sim|--replay|--replay $data/none.json
volley-sim|--stages|--stages 3-7x --aims 90
volley-sim|--stages|--stages 0 --aims 90
volley-sim|--stages|--stages 7-3 --aims 90
volley-sim|no stage 999|--stages 999 --aims 90
volley-sim|--threads|--stages 2 --bot --threads 2
volley-sim|--assets|--stages 1 --assets $data/none --aims 90
volley-sim|--assets|$S --assets $data --aims 90
volley-sim|--seed|$S --aims 90 --seed -1
volley-sim|--seed|$S --aims 90 --seed 0x10
volley-sim|--runs|$S --aims 90 --runs 0
volley-sim|--runs|$S --aims 90 --runs -1
volley-sim|--candidates|$S --bot --candidates 0
volley-sim|--candidates|$S --aims 90 --candidates 5
volley-sim|--revive|$S --aims 90 --revive maybe
volley-sim|--start-bonus|$S --aims 90 --start-bonus balls
volley-sim|--last-chance|$S --aims 90 --last-chance maybe
volley-sim|--video|$S --aims 90 --video skipped
volley-sim|--start-bonus|$S --soak --start-bonus video
volley-sim|--video|--replay $data/s.json --video closed
volley-sim|--aims|$S --bot --aims 90
volley-sim|--aims|--replay $data/s.json --aims 90
volley-sim|--dump|$S --soak --dump
volley-sim|--no-such-option|$S --aims 90 --no-such-option
volley-sim|--stage-file or --stages|--aims 90
volley-sim|--clock|$S --aims 90 --clock 2027-13-01T00:00:00
volley-sim|--data-dir|$S --aims 90 --clock 2027-03-01T23:59:50
volley-sim|--clock|$S --soak --clock 2027-03-01T23:59:50
volley-sim|--clock|--replay $data/s.json --clock 2027-03-01T23:59:50
EOF
)
while IFS='|' read -r prog message args; do
  rm -rf "$data/fresh"
  eval "set -- $args"
  if [ "$prog" = volley-sim ]; then
    timeout 20 "$SIM" "$@" >"$data/out" 2>"$data/err" </dev/null
  elif [[ "$args" == *--data-dir* ]]; then
    timeout 20 "$VOLLEY" "$@" >"$data/out" 2>"$data/err" </dev/null
  else  # never the player's own data folder, should the option be taken after all
    timeout 20 "$VOLLEY" "$@" --data-dir "$data/fresh" >"$data/out" 2>"$data/err" </dev/null
  fi
  check "$prog $args" 2 $?
  grep -q -- "$message" "$data/err" || { echo "FAIL: $prog $args: stderr lacks \"$message\":"; cat "$data/err"; fail=1; }
  [ -e "$data/fresh" ] && { echo "FAIL: $prog $args made a data folder"; fail=1; }
  [ -e "$data/xdg" ] && { echo "FAIL: $prog $args wrote into the default data folder"; fail=1; }
done <<<"$bad_lines"

# Good values in decimal: ten runs, not eight.
out=$("$SIM" $S --bot --candidates 4 --runs 010 --json 2>/dev/null); check "sim --runs 010" 0 $?
[ "$(echo "$out" | grep -c '"won"')" = 10 ] || { echo "FAIL: --runs 010 did not play ten runs: $out"; fail=1; }
out=$("$SIM" $S --aims 90 --dump 2>/dev/null); check "sim run" 0 $?
echo "$out" | grep -q '"phase":"Win"' || { echo "FAIL: the sim did not report the win: $out"; fail=1; }
"$VOLLEY" --headless --frames 1 --log-file "$data/new.log" --data-dir "$data/d" >/dev/null 2>&1; check "a new log file" 0 $?
[ -s "$data/new.log" ] || { echo "FAIL: the new log file was not written"; fail=1; }

# Two copies of the game on one profile. An assets folder whose stage 1 holds no block, so
# the stage is won at once without a touch and the win is recorded in the profile.
cp -r "$(dirname "$0")/../../assets" "$data/assets"
echo '{"items":[{"objectType":"MaxBall","maxBall":3}]}' >"$data/assets/Stages/stage1.json"
profile="$data/shared/profile.db"
wait_for() {  # file text seconds
  for _ in $(seq $(($3 * 20))); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
  echo "FAIL: \"$2\" did not appear in $1"; tail -n 5 "$1"; fail=1; return 1
}
read_profile() {  # key: its stored value, read as a support tool would (read-only)
  python3 - "$profile" "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
row = db.execute("SELECT value FROM prefs WHERE key = ?", (sys.argv[2],)).fetchone()
print(row[0] if row else "absent")
PY
}
"$VOLLEY" --headless --frames 0 --data-dir "$data/shared" --log-file "$data/first.log" >/dev/null 2>&1 &
first=$!; pids+=("$first")
wait_for "$data/first.log" "Preferences: created" 20
"$VOLLEY" --headless --frames 0 --stage 1 --assets "$data/assets" --data-dir "$data/shared" \
  --log-file "$data/second.log" >/dev/null 2>&1 &
second=$!; pids+=("$second")
wait_for "$data/second.log" "Stage 1 won" 20
grep -q "not saving until it can be" "$data/second.log" || { echo "FAIL: the second copy did not say it is not saving"; fail=1; }
[ "$(read_profile TOTAL_PLAY_COUNT)" = absent ] || { echo "FAIL: the second copy wrote while the first had the profile"; fail=1; }
kill "$first"; wait "$first" 2>/dev/null
wait_for "$data/second.log" "progress is saved again" 20 && echo "ok: the second copy took the profile once the first was gone"
[ "$(read_profile TOTAL_PLAY_COUNT)" = 1 ] || { echo "FAIL: the win played meanwhile was not saved"; fail=1; }
[ "$(read_profile SCORE3_STAGE)" = '{"items":[1]}' ] || { echo "FAIL: the stars of the win were not saved: $(read_profile SCORE3_STAGE)"; fail=1; }
kill "$second"; wait "$second" 2>/dev/null

# A support tool holds the profile open, in the middle of a read: the game still saves.
python3 - "$profile" "$data/reading" "$data/stop" <<'PY' &
import os, sqlite3, sys, time
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True, isolation_level=None)
db.execute("BEGIN")
db.execute("SELECT count(*) FROM prefs").fetchone()
open(sys.argv[2], "w").close()
while not os.path.exists(sys.argv[3]):
    time.sleep(0.05)
PY
reader=$!; pids+=("$reader")
for _ in $(seq 200); do [ -e "$data/reading" ] && break; sleep 0.05; done
"$VOLLEY" --headless --frames 120 --stage 1 --assets "$data/assets" --data-dir "$data/shared" \
  --log-file "$data/third.log" >/dev/null 2>&1
check "a game started while a tool reads the profile" 0 $?
grep -q "Preferences: opened" "$data/third.log" || { echo "FAIL: the game did not take the profile beside the reader"; tail -n 5 "$data/third.log"; fail=1; }
touch "$data/stop"; wait "$reader"
[ "$(read_profile TOTAL_PLAY_COUNT)" = 2 ] || { echo "FAIL: the game did not save beside the reader: $(read_profile TOTAL_PLAY_COUNT)"; fail=1; }
exit $fail
