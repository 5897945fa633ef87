#!/usr/bin/env bash
# Bad files given to the programs: each is refused with a message that names the problem and
# a non-zero exit, never a hang or a crash.
# Usage: bad_input_test.sh path/to/volley path/to/volley-sim
set -u
VOLLEY="$1"
SIM="$2"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect NAME CODE PATTERN -- command...: exit code CODE within 60 s, stderr matching PATTERN.
expect() {
  local name="$1" code="$2" pattern="$3"
  shift 4
  timeout 60 "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" != "$code" ]; then
    echo "FAIL: $name exited $got, expected $code"; head -c 600 "$work/err"; fail=1
  elif [ -n "$pattern" ] && ! grep -q -- "$pattern" "$work/err"; then
    echo "FAIL: $name: no \"$pattern\" in:"; head -c 600 "$work/err"; fail=1
  else
    echo "ok: $name"
  fi
}

stage='{\"items\":[{\"objectType\":\"MaxBall\",\"maxBall\":3},{\"objectType\":\"Block\",\"blockType\":0,\"life\":1,\"xPos\":0,\"yPos\":2}]}'
replay() {  # FILE FRAME FRAMES STAGE-NUMBER
  printf '{"stageNumber":%s,"stageText":"%s","rng":[1,2,3,4],"frameSeconds":0.016666666666666666,"volleys":[{"frame":%s,"aim":90}],"frames":%s,"phase":"Win","NowPoint":10,"DestroyedBlock":1}' \
    "$4" "$stage" "$2" "$3" >"$1"
}

# Replays: frames and stage numbers out of range are refused before anything is played.
replay "$work/neg.json" -1 600 1
expect "replay with a negative frame" 2 "volley 1: the frame" -- "$SIM" --replay "$work/neg.json"
replay "$work/huge.json" 18446744073709551615 18446744073709551615 1
expect "replay with a huge frame" 2 '"frames" is not a frame count' -- "$SIM" --replay "$work/huge.json"
replay "$work/stage.json" 10 600 2147483647
expect "replay with a huge stage number" 2 '"stageNumber"' -- "$SIM" --replay "$work/stage.json"
printf '{"stageNumber":1,"phase":%s%s}' "$(head -c 100000 /dev/zero | tr '\0' '[')" \
  "$(head -c 100000 /dev/zero | tr '\0' ']')" >"$work/deep.json"
expect "replay nested 100,000 deep" 2 "nested deeper than 64 levels" -- "$SIM" --replay "$work/deep.json"
replay "$work/ok.json" 10 600 1
expect "well-formed replay plays back as recorded" 0 "" -- "$SIM" --replay "$work/ok.json"

# Stage files that cannot be read: the simulator refuses them, the game does not play them.
printf 'not json' >"$work/invalid.json"
: >"$work/empty.json"
mkdir "$work/folder.json"
printf '[1,2,3]' >"$work/array.json"
printf '{"items":{"objectType":"Block"}}' >"$work/items.json"
printf '{"items":[%s%s]}' "$(head -c 100000 /dev/zero | tr '\0' '[')" \
  "$(head -c 100000 /dev/zero | tr '\0' ']')" >"$work/deepstage.json"
for f in invalid:"not valid JSON" empty:"not valid JSON" array:"not a JSON object" \
  items:'"items" is not an array' deepstage:"nested deeper than 64 levels"; do
  name="${f%%:*}"
  expect "sim refuses the $name stage file" 2 "cannot play $work/$name.json: ${f#*:}" -- \
    "$SIM" --stage-file "$work/$name.json" --aims 90 --dump
done
expect "sim refuses a folder as a stage file" 2 "is actually a directory: $work/folder.json" -- \
  "$SIM" --stage-file "$work/folder.json" --aims 90
mkdir -p "$work/assets/Stages"
cp "$work/invalid.json" "$work/assets/Stages/stage1.json"
expect "sim refuses a broken stage of the assets" 2 "cannot play Stages/stage1: not valid JSON" -- \
  "$SIM" --stages 1 --assets "$work/assets" --bot

# The game: a stage that cannot be read is not played; the log says which file and why.
for f in invalid empty array items deepstage; do
  cp "$work/$f.json" "$work/assets/Stages/stage1.json"
  rm -f "$work/game.log"
  expect "game does not play the $f stage file" 0 "" -- "$VOLLEY" --headless --stage 1 \
    --frames 120 --assets "$work/assets" --data-dir "$work/data" --log-file "$work/game.log"
  if ! grep -q "Stage file Stages/stage1: " "$work/game.log" ||
    ! grep -q "Stage 1 not played: back to Splash" "$work/game.log" ||
    grep -q "Volley\|Win" "$work/game.log"; then
    echo "FAIL: the log of the $f stage file does not tell it was refused:"; cat "$work/game.log"
    fail=1
  fi
done

exit $fail
