#!/usr/bin/env bash
# Stages played through volley-sim as a player would, each with what the field must show after
# its volleys. Usage: sim_scenarios.sh VOLLEY_SIM SOURCE_DIR
set -u
SIM="$1"
SRC="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# scenario NAME CHECK ARGS...: runs volley-sim ARGS --dump; CHECK is a Python expression over
# `lines` (the dumped JSON lines); volley-sim must exit 0 (no refused aim, no violation).
scenario() {
  local name="$1" check="$2"
  shift 2
  "$SIM" "$@" --dump >"$work/out" 2>"$work/err"
  local code=$?
  if [ $code -ne 0 ]; then
    echo "FAIL: $name: volley-sim exited $code"; cat "$work/err"; fail=1; return
  fi
  if python3 - "$work/out" "$check" <<'PY'; then echo "ok: $name"; else echo "FAIL: $name"; cat "$work/err"; fail=1; fi
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
ok = eval(sys.argv[2])
if not ok:
    for l in lines:
        print(json.dumps(l)[:400])
sys.exit(0 if ok else 1)
PY
}

# The red light catches a ball resting against a side wall: it is home at once, and the
# launch point stays between the walls (it used to be stepped into the wall).
within_walls='all(abs(l["launchX"]) <= 345.51 for l in lines)'
scenario "red light on a ball at the right wall" \
  "len(lines) == 4 and $within_walls" \
  --stage-file "$SRC/tests/fixtures/stages/stage6.json" --stage-number 6 --seed 118786 --aims 159.5,72,46.2,10.2
scenario "red light on a ball at the left wall" \
  "len(lines) == 3 and $within_walls" \
  --stage-file "$SRC/tests/fixtures/stages/stage6.json" --stage-number 6 --seed 190057 --aims 159.5,72,30.8

# A ball item stepped onto the bottom line is collected there after the volley's counts were
# settled: its balls join the very next volley (they used to wait one volley more).
scenario "balls collected on the bottom line join the next volley" \
  'lines[0]["maxBall"] == 26 and lines[0]["curBall"] == 26 and lines[1]["maxBall"] >= 26' \
  --stage-file "$SRC/tests/fixtures/stages/stage7.json" --stage-number 7 --seed 110867 --aims 15.3,90

# A bound pair made with unequal lives: the first volley breaks the right member (life 1) and
# leaves the left one, a plain square from then on, on its own cell. A ball just right of its
# centre hits it (its collider used to stay half a cell to the left, as for the pair).
cat >"$work/pair.json" <<'JSON'
{"items":[{"objectType":"MaxBall","maxBall":1},{"objectType":"MaxPoint","maxPoint":100},
{"objectType":"Block","blockType":18,"life":5,"xPos":0,"yPos":3,"bindCode":7},
{"objectType":"Block","blockType":18,"life":1,"xPos":1,"yPos":3,"bindCode":7}]}
JSON
square='[(b["type"], b["life"], b["x"], b["y"]) for b in lines[{0}]["blocks"]]'
scenario "a bound member left alone is hit on its own cell" \
  "${square//\{0\}/0} == [('Square', 4, 0, 2)] and ${square//\{0\}/1} == [('Square', 3, 0, 1)]" \
  --stage-file "$work/pair.json" --aims 90,88.5

# A square on the buffer row, above the ceiling (the top of row 5): three balls straight up
# touch the ceiling right under it and must not hit it (they used to, once off the ceiling).
cat >"$work/above.json" <<'JSON'
{"items":[{"objectType":"MaxBall","maxBall":3},{"objectType":"MaxPoint","maxPoint":100},
{"objectType":"Block","blockType":0,"life":9,"xPos":0,"yPos":6},
{"objectType":"Block","blockType":0,"life":9,"xPos":-5,"yPos":-3}]}
JSON
scenario "a block above the ceiling is out of reach" \
  '[(b["life"], b["y"]) for b in lines[0]["blocks"]] == [(9, 5), (9, -4)]' \
  --stage-file "$work/above.json" --aims 90

# The player's other actions on a shipped stage: each skill, the volley bar's buttons;
# presses the game refuses are said on stderr and the run goes on.
scenario "the skills and a rewind" \
  'lines[0]["stock"] == [1, 2, 2, 2] and lines[3]["stock"] == [1, 1, 1, 2] \
   and [l["coins"] for l in lines if l["phase"] == "WaitForGroup"][:1] == [400] \
   and any(b["type"] == "Skill" for l in lines for b in l["blocks"])' \
  --stage-file "$SRC/tests/fixtures/stages/stage7.json" --stage-number 7 --seed 4 \
  --aims skill1,90,skill2,skill3,skill4,60,faster@10,rewind@40,80,endmove@30,slower@31
if grep -q "refused slower@31: the volley is already ending" "$work/err"; then
  echo "ok: a refused press is reported"
else
  echo "FAIL: no refusal reported"; cat "$work/err"; fail=1
fi
# With 150 coins and no stock of skill 1: the first rewind costs 100, the second (200) and the
# skill are refused.
scenario "a rewind for 100 of 150 coins, then none" \
  'lines[0]["coins"] == 50 and lines[-1]["coins"] == 50 and lines[-1]["stock"][0] == 0' \
  --stage-file "$SRC/tests/fixtures/stages/stage7.json" --stage-number 7 --set COIN=150 --set SKILL1=0 \
  --aims skill1,90,rewind@20,90,rewind@20
for refusal in "refused skill1: no stock left" "refused rewind@20: not enough coins: 50 for a rewind of 200"; do
  if grep -q "$refusal" "$work/err"; then
    echo "ok: $refusal"
  else
    echo "FAIL: no \"$refusal\""; cat "$work/err"; fail=1
  fi
done
scenario "the shock ball where the gauge shows full" \
  'lines[0]["ballType"] == "Shock" and lines[0]["gauge"] == 0 and lines[1]["ballType"] == "Normal"' \
  --stage-file "$SRC/tests/fixtures/stages/stage3.json" --stage-number 3 --aims special,90
for bad in "rewind@5" "90,rewind@9,endmove@3" "skill5" "90,fly@3"; do
  if "$SIM" --stage-file "$SRC/tests/fixtures/stages/stage7.json" --stage-number 7 --aims "$bad" >/dev/null 2>"$work/err"; then
    echo "FAIL: --aims $bad was taken"; fail=1
  elif [ $? -ne 2 ]; then
    echo "FAIL: --aims $bad did not exit 2"; fail=1
  else
    echo "ok: --aims $bad is refused"
  fi
done

# The offers answered through their popups. A square on row -7 reaches the bottom line after
# one volley: revived by video (once a stage: the second revive has no video and the stage
# is declined, lost), by coins (100, then 150, each filling the gauge: the count, the coins and
# the gauge show it), and a video closed early gives nothing (declined, lost).
cat >"$work/revive.json" <<'JSON'
{"items":[{"objectType":"MaxBall","maxBall":1},{"objectType":"MaxPoint","maxPoint":100},
{"objectType":"Block","blockType":0,"life":99,"xPos":0,"yPos":-7},
{"objectType":"Block","blockType":0,"life":99,"xPos":3,"yPos":-4}]}
JSON
scenario "a revive by video, once a stage" \
  'lines[1]["phase"] == "WaitForShoot" and lines[1]["coins"] == 500 and lines[-1]["phase"] == "Lose"' \
  --stage-file "$work/revive.json" --stage-number 9 --aims 90,90,90,90,90 --revive video
scenario "coin revives at 100, then 150" \
  'lines[-1]["reviveCount"] == 2 and lines[-1]["coins"] == 250 and lines[-1]["gauge"] >= 1000' \
  --stage-file "$work/revive.json" --stage-number 9 --aims 90,90,90,90,90 --revive coins
scenario "accept is a revive by video" \
  'lines[1]["phase"] == "WaitForShoot" and lines[1]["reviveCount"] == 0' \
  --stage-file "$work/revive.json" --stage-number 9 --aims 90,90 --revive accept
scenario "a revive video closed early: declined, lost" \
  'lines[-1]["phase"] == "Lose"' \
  --stage-file "$work/revive.json" --stage-number 9 --aims 90,90 --revive video --video closed
# The start bonus once the tutorial has stars: 50 balls for a video, the full gauge for coins.
scenario "the start bonus's balls" \
  'lines[0]["maxBall"] == 77 and lines[0]["curBall"] == 77' \
  --stages 20 --assets "$SRC/assets" --aims 90 --start-bonus video --set 'SCORE1_STAGE={"items":[7]}'
scenario "the start bonus's gauge" \
  'lines[0]["gauge"] == 500 and lines[0]["coins"] == 400' \
  --stages 20 --assets "$SRC/assets" --aims 90 --start-bonus coins --set 'SCORE1_STAGE={"items":[7]}'
# The last chance: offered after the first volley (every block below row 6, far from the
# target), then points count double; taken, its bonus is granted for a video.
cat >"$work/last.json" <<'JSON'
{"items":[{"objectType":"MaxBall","maxBall":3},{"objectType":"MaxPoint","maxPoint":1000},
{"objectType":"Block","blockType":0,"life":30,"xPos":-2,"yPos":-5},
{"objectType":"Block","blockType":0,"life":30,"xPos":2,"yPos":-5},
{"objectType":"Block","blockType":0,"life":30,"xPos":4,"yPos":2}]}
JSON
scenario "the last chance declined" \
  'lines[0]["lastChance"] and len(lines) == 2' \
  --stage-file "$work/last.json" --stage-number 9 --seed 3 --aims 90,60 --last-chance decline
scenario "the last chance taken" \
  'lines[0]["lastChance"] and len(lines) == 3 and len(lines[1]["blocks"]) < len(lines[0]["blocks"])' \
  --stage-file "$work/last.json" --stage-number 9 --seed 3 --aims 90,60 --last-chance take
exit $fail
