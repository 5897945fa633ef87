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

exit $fail
