#!/usr/bin/env bash
# The player's profile through the command lines: volley-sim plays with a profile folder and
# records the results there as the game does, --show-profile prints it as JSON, the game
# started on that folder reads the same coins and results, --set writes keys with their own
# type on both programs, and every wrong use is refused with a message and exit code 2.
# Usage: profile_cli_test.sh VOLLEY VOLLEY_SIM SOURCE_DIR
set -u
VOLLEY="$1"
SIM="$2"
SRC="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
data="$work/data"

ok() { echo "ok: $1"; }
bad() { echo "FAIL: $1"; fail=1; }

# A Python check over the JSON the profile printed: `p` is the object.
profile_is() {
  local name="$1" check="$2"
  if "$SIM" --data-dir "$data" --show-profile >"$work/profile.json" 2>"$work/err" &&
    python3 -c "import json,sys; p=json.load(open(sys.argv[1])); sys.exit(0 if ($check) else 1)" \
      "$work/profile.json"; then
    ok "$name"
  else
    bad "$name"
    cat "$work/profile.json" "$work/err"
  fi
}

# refused NAME PROGRAM ARGS...: the program exits 2 with a message on stderr.
refused() {
  local name="$1"
  shift
  "$@" >"$work/out" 2>"$work/err"
  local code=$?
  if [ "$code" = 2 ] && [ -s "$work/err" ]; then ok "refused: $name"; else
    bad "refused: $name (exit $code)"
    cat "$work/err"
  fi
}

# The bot wins stages 1 and 2 on the player's profile.
if "$SIM" --data-dir "$data" --stages 1-2 --assets "$SRC/assets" --bot --json >"$work/runs" 2>"$work/err"; then
  ok "volley-sim played stages 1 and 2 with the profile folder"
else
  bad "volley-sim --data-dir exited $?"
  cat "$work/err"
fi
profile_is "the profile holds both results" \
  'p["TOTAL_PLAY_COUNT"] == 2 and p["CLEAR_STAGE"] == 2 and
   sorted(json.loads(p["SCORE1_STAGE"])["items"] + json.loads(p["SCORE2_STAGE"])["items"] +
          json.loads(p["SCORE3_STAGE"])["items"]) == [1, 2]'
stars=$(python3 -c "import json,sys; print(sum(json.loads(l)['stars'] for l in open(sys.argv[1])))" "$work/runs")
profile_is "the bonus stack holds the stars won" "p['BONUS_STACK'] == $stars"
coins=$(python3 -c "import json; print(json.load(open('$work/profile.json')).get('COIN', 500))")

# The game opens the same folder and reads the same profile.
"$VOLLEY" --headless --frames 3 --data-dir "$data" --assets "$SRC/assets" --log-file "$work/game.log" \
  >/dev/null 2>&1 || bad "volley on the folder exited $?"
if grep -q "Profile: coins $coins, skills [0-9/]*, stages with stars 2 (stars over stages 1 to [0-9]*: $stars), stages won 2" "$work/game.log"; then
  ok "the game reads $coins coins and both results"
else
  bad "the game did not read the profile the simulator wrote"
  grep "Profile" "$work/game.log"
fi

# --set on both programs, each key with its own type.
"$VOLLEY" --headless --frames 1 --data-dir "$data" --assets "$SRC/assets" --set COIN=4321 \
  --set 'SCORE3_STAGE={"items":[1,2,3]}' --set DAILY_BONUS_DAY=638457120000000000 \
  >/dev/null 2>&1 || bad "volley --set exited $?"
profile_is "volley --set wrote a number, a list and a moment" \
  'p["COIN"] == 4321 and p["SCORE3_STAGE"] == "{\"items\":[1,2,3]}" and p["DAILY_BONUS_DAY"] == "638457120000000000"'
"$SIM" --data-dir "$data" --set SKILL1=0 --set STAGE_BONUS_10_N=456 --stage-file "$SRC/assets/Stages/stage1.json" \
  --stage-number 9 --aims 90 >/dev/null 2>"$work/err" || bad "volley-sim --set exited $?"
profile_is "volley-sim --set wrote before playing" 'p["SKILL1"] == 0 and p["STAGE_BONUS_10_N"] == 456'

# The reward programmes of a kept profile, dated by --clock: a stage won past the tutorial
# advances the day's missions and the achievements and counts the day's login; two days
# later the missions are made afresh and the achievements go on.
rewards="$work/rewards"
for day in 2027-03-01 2027-03-03; do
  "$SIM" --data-dir "$rewards" --clock "${day}T12:00:00" --set 'SCORE3_STAGE={"items":[1,2,3,4,5,6,7]}' \
    --stages 8 --assets "$SRC/assets" --bot >/dev/null 2>"$work/err" || { bad "volley-sim --clock $day exited $?"; cat "$work/err"; }
done
data="$rewards" profile_is "a stage won on two days advanced the missions and achievements" \
  'p["DAILY_MISSION_DAY"] == "639397151999999999" and
   [r["current"] for r in json.loads(p["ACHIEVEMENT"])["items"]][2] == 2 and
   [r["current"] for r in json.loads(p["ACHIEVEMENT"])["items"]][0] > 0 and
   any(m["current"] > 0 for m in json.loads(p["DAILY_MISSION"])["items"][:3]) and
   json.loads(p["DAILY_MISSION"])["items"][3]["mission"] == 0'
refused "--clock without --data-dir" "$SIM" --stage-file "$SRC/assets/Stages/stage1.json" --aims 90 \
  --clock 2027-03-01T12:00:00
refused "--clock that is no date" "$SIM" --data-dir "$rewards" --stages 8 --assets "$SRC/assets" --bot \
  --clock 2027-02-30T12:00:00

# A folder without a profile, and a damaged profile: told, and the file left as it is.
if "$SIM" --data-dir "$work/empty" --show-profile >/dev/null 2>"$work/err"; then
  bad "--show-profile of a folder without a profile succeeded"
else
  grep -q "no profile" "$work/err" && ok "a folder without a profile is told" || bad "no message: $(cat "$work/err")"
fi
mkdir -p "$work/damaged"
printf 'this is not a profile at all %.0s' $(seq 300) >"$work/damaged/profile.db"
before=$(cksum <"$work/damaged/profile.db")
if "$SIM" --data-dir "$work/damaged" --show-profile >/dev/null 2>"$work/err"; then
  bad "--show-profile of a damaged profile succeeded"
elif [ "$(cksum <"$work/damaged/profile.db")" = "$before" ] && [ -z "$(ls "$work/damaged" | grep -v '^profile.db$')" ]; then
  ok "a damaged profile is told and left untouched"
else
  bad "reading a damaged profile changed the folder: $(ls "$work/damaged")"
fi

# A profile file cut short or overwritten with garbage: the game starts on a fresh profile,
# keeps the damaged file aside and says so; nothing crashes.
for damage in truncated garbage; do
  folder="$work/$damage"
  "$SIM" --data-dir "$folder" --stages 1 --assets "$SRC/assets" --bot >/dev/null 2>&1
  size=$(stat -c %s "$folder/profile.db")
  if [ "$damage" = truncated ]; then truncate -s $((size / 2)) "$folder/profile.db"; else
    head -c "$size" /dev/urandom >"$folder/profile.db"
  fi
  "$VOLLEY" --headless --frames 3 --data-dir "$folder" --assets "$SRC/assets" \
    --log-file "$work/$damage.log" >/dev/null 2>&1
  code=$?
  if [ "$code" = 0 ] && ls "$folder" | grep -q '^profile.db.corrupt-' &&
    grep -q "was damaged" "$work/$damage.log" &&
    grep -q "Profile: coins 500, skills 2/2/2/2, stages with stars 0" "$work/$damage.log"; then
    ok "a $damage profile is kept aside and a fresh one starts"
  else
    bad "a $damage profile (exit $code): $(ls "$folder")"
    grep -i "profile" "$work/$damage.log"
  fi
done

stage1="$SRC/assets/Stages/stage1.json"
refused "--show-profile without --data-dir" "$SIM" --show-profile
refused "--show-profile with a stage" "$SIM" --data-dir "$data" --show-profile --stages 1
refused "--show-profile with --set" "$SIM" --data-dir "$data" --show-profile --set COIN=1
refused "--stage-number 0" "$SIM" --stage-file "$stage1" --stage-number 0 --aims 90
refused "--stage-number with --stages" "$SIM" --stages 1 --stage-number 3 --aims 90
refused "--stage-number for two files" "$SIM" --stage-file "$stage1" --stage-file "$stage1" --stage-number 3
refused "--data-dir with --soak" "$SIM" --soak --stages 1 --data-dir "$data"
refused "--set of an unknown key" "$SIM" --stage-file "$stage1" --aims 90 --set COINS=5
refused "--set of a word for a number" "$SIM" --stage-file "$stage1" --aims 90 --set COIN=lots
refused "--set below 0" "$SIM" --stage-file "$stage1" --aims 90 --set BONUS_STACK=-1
refused "--set without =" "$SIM" --stage-file "$stage1" --aims 90 --set COIN
refused "--set of a list that is no list" "$SIM" --stage-file "$stage1" --aims 90 --set 'SCORE1_STAGE=[1]'
refused "--set of records of the wrong count" "$SIM" --stage-file "$stage1" --aims 90 \
  --set 'ACHIEVEMENT={"items":[]}'
refused "--set of a moment that is a date" "$VOLLEY" --headless --frames 1 --data-dir "$work/x" \
  --set DAILY_BONUS_DAY=2024-03-11
refused "volley --set of an unknown key" "$VOLLEY" --headless --frames 1 --data-dir "$work/x" --set NowPoint=5
exit $fail
