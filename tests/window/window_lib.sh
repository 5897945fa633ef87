# Shared by the window tests (sourced): checks the tools, re-runs the calling script inside a
# virtual X server, makes a work folder, and maps logical screen points into the window.
# Expects VOLLEY set and "$@" the script's arguments; sets HERE, work, OUT, LOG and fail.

[ -x "$VOLLEY" ] || { echo "FAIL: $VOLLEY is not an executable"; exit 1; }
for tool in xvfb-run xdotool python3 timeout; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Re-run the calling script inside a virtual X server. Its display number comes from this
# script's process id, free of any lock: several window tests starting at once with `-a`
# can pick the same number, and one of them then finds no display.
if [ -z "${VOLLEY_SMOKE_IN_XVFB:-}" ]; then
  display=$((100 + $$ % 30000))
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
  done
  exec xvfb-run -n "$display" -s "-screen 0 1280x1400x24" env VOLLEY_SMOKE_IN_XVFB=1 "$0" "$@"
fi

HERE="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
OUT="$work/last_frame.png"
LOG="$work/volley.log"
trap 'rm -rf "$work"' EXIT
fail=0

# to_window X Y: a logical point (720 × 1280, y down) as a point of the letterboxed window;
# needs WIDTH and HEIGHT from `xdotool getwindowgeometry --shell`.
to_window() {
  python3 -c "
w, h, lx, ly = $WIDTH, $HEIGHT, $1, $2
s = min(w / 720, h / 1280)
print(round((w - 720 * s) / 2 + lx * s), round((h - 1280 * s) / 2 + ly * s))"
}

# find_window [RUN]: waits for the game's window; sets WID and its geometry (WIDTH, HEIGHT, …),
# or says so (naming RUN) and returns 1.
find_window() {
  WID=$(timeout 30 xdotool search --sync --name '^Volley$' 2>/dev/null | head -n 1)
  if [ -z "$WID" ]; then
    echo "FAIL: no window named Volley appeared${1:+ ($1)}"
    return 1
  fi
  eval "$(xdotool getwindowgeometry --shell "$WID")"
}

# drag_volley: once the field has settled, closes the popup the stage opens with (the day's
# gift) with the back key, then touches the field, drags the aim and releases: the first
# volley of stage 1.
drag_volley() {
  sleep 1.5  # the field settles before the first turn
  xdotool key --window "$WID" Escape
  sleep 0.3
  aim_volley
}

# tap X Y [SECONDS]: the mouse pressed on a logical point and released SECONDS (0.15) later.
tap() {
  read -r x y < <(to_window "$1" "$2")
  xdotool mousemove --window "$WID" "$x" "$y" mousedown 1
  sleep "${3:-0.15}"
  xdotool mouseup 1
}

# fire_up: a volley straight up from the launcher (a press above it, released).
fire_up() { tap 360 800 0.3; }

# drag X1 Y1 X2 Y2 [SECONDS]: the mouse pressed on one logical point, moved to the other and
# released, SECONDS (0.3) between the steps; leaves the window's points in x1 y1 and x2 y2.
drag() {
  read -r x1 y1 < <(to_window "$1" "$2")
  read -r x2 y2 < <(to_window "$3" "$4")
  xdotool mousemove --window "$WID" "$x1" "$y1" mousedown 1
  sleep "${5:-0.3}"
  xdotool mousemove --window "$WID" "$x2" "$y2"
  sleep "${5:-0.3}"
  xdotool mouseup 1
}

# aim_volley: the aim dragged from the field above the launcher and released: a volley.
aim_volley() { drag 420 800 440 760; }

# dev_assets: an assets folder (printed) holding the game's assets with the development stages
# of tests/fixtures/stages in place of stages 1 to 7 (every kind of block and item, as the
# tests that play them expect), and the built sounds when there are any.
dev_assets() {
  local dir="$work/dev-assets" src="$HERE/../../assets" built
  mkdir -p "$dir/Stages"
  cp -r "$src/Localization" "$dir/"
  cp "$src"/Stages/stage*.json "$dir/Stages/"
  cp "$HERE"/../fixtures/stages/stage*.json "$dir/Stages/"
  built="$(dirname "$VOLLEY")/../assets/Sounds"
  [ -d "$built" ] && ln -s "$(cd "$built" && pwd)" "$dir/Sounds"
  touch "$dir/assets.marker"
  echo "$dir"
}

# line N [LOGFILE]: waits (up to 40 s) until the scenario script watching the game (its log in
# LOGFILE, $LOG by default) has begun its step N.
line() {
  local log="${2:-$LOG}"
  for _ in $(seq 1 400); do
    grep -q "Scenario line $1:" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "FAIL: the watcher never reached line $1"
  tail -n 5 "$log"
  fail=1
  return 1
}

# wait_log LOGFILE TEXT [COUNT]: waits (up to 40 s) until the log has COUNT lines (1) holding
# TEXT (a fixed string); the game under a busy machine runs slower than the clock.
wait_log() {
  local count="${3:-1}"
  for _ in $(seq 1 400); do
    [ "$(grep -cF -- "$2" "$1" 2>/dev/null || true)" -ge "$count" ] && return 0
    sleep 0.1
  done
  echo "FAIL: $(basename "$1") never had $count \"$2\" line(s)"
  tail -n 5 "$1" 2>/dev/null
  fail=1
  return 1
}

# click X Y: a click on a logical point of the screen (720 × 1280, y down).
click() {
  read -r x y < <(to_window "$1" "$2")
  xdotool mousemove --window "$WID" "$x" "$y" click 1
}

# key NAME: a key press on the window.
key() { xdotool key --window "$WID" "$1"; }

# wave_speakers: OpenAL Soft's configuration (in $work/alsoft.conf) that records what the
# speakers would play into $wav (mono, 16-bit, 44.1 kHz); run the game with
# ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave.
wave_speakers() {
  wav="$work/speakers.wav"
  cat >"$work/alsoft.conf" <<CONF
[general]
drivers = wave
frequency = 44100
channels = mono
sample-type = int16
[wave]
file = $wav
CONF
}

# DAYS_TAKEN: the profile options that mark the day's bonus and gift as taken (a far-off day):
# no popup of theirs opens with a scene.
DAYS_TAKEN=(--set DAILY_BONUS_DAY=9000000000000000000 --set DAILY_GIFT_DAY=9000000000000000000)

# own_stages: a copy of the game's assets without its stages in $assets ($work/assets), for the
# test to write stages of its own into.
own_stages() {
  assets="$work/assets"
  cp -r "$HERE/../../assets" "$assets"
  rm -f "$assets"/Stages/stage*.json
}

# one_block_stages N: stages 1 to N in $assets, each won by one volley straight up.
one_block_stages() {
  local n
  for n in $(seq 1 "$1"); do
    cat >"$assets/Stages/stage$n.json" <<'JSON'
{"items":[{"objectType":"MaxBall","maxBall":1},{"objectType":"MaxPoint","maxPoint":10},
{"objectType":"Block","blockType":0,"life":1,"xPos":0,"yPos":2}]}
JSON
  done
}

# watched ARGS...: starts volley in the window (in the background: $pid) with ARGS, watched by
# the scenario script $work/watch.txt, its log in $LOG and its output in $work/stdout.
watched() {
  SDL_VIDEODRIVER=x11 timeout 150 "$VOLLEY" --script "$work/watch.txt" --log-file "$LOG" "$@" \
    >"$work/stdout" 2>&1 &
  pid=$!
}

# watcher_done [NAME]: waits for volley ($pid) and says whether its watcher saw every screen
# (naming the run NAME, whose output is $work/NAME.out; $work/stdout without NAME).
watcher_done() {
  wait "$pid"
  local code=$? out="$work/stdout"
  [ -n "${1:-}" ] && out="$work/$1.out"
  if [ "$code" = 0 ]; then
    echo "ok: ${1:+$1: }the watcher saw every screen"
  else
    echo "FAIL: ${1:+$1: }volley exited $code"
    grep -v '\] \[' "$out" | tail -n 5
    fail=1
  fi
}

# finished [NAME]: waits for volley ($pid); a failure shows its exit code and its output
# (naming the run NAME, whose output is $work/NAME.out; $work/stdout without NAME).
finished() {
  wait "$pid"
  local code=$? out="$work/stdout"
  [ -n "${1:-}" ] && out="$work/$1.out"
  [ "$code" = 0 ] || { echo "FAIL: volley exited $code${1:+ ($1)}"; cat "$out"; fail=1; }
}

# log_says [-F] LOGFILE TEXT...: each TEXT (a grep pattern; with -F a fixed string) has a line
# in the log; one that has none fails and shows the log's end.
log_says() {
  local how=-q text log
  [ "$1" = -F ] && { how=-qF; shift; }
  log="$1"
  shift
  for text in "$@"; do
    if grep "$how" -- "$text" "$log" 2>/dev/null; then
      echo "ok: the log says \"$text\""
    else
      echo "FAIL: the log $(basename "$log") has no \"$text\" line"
      tail -n 20 "$log" 2>/dev/null
      fail=1
    fi
  done
}

# check_shot FILE [x,y=r,g,b]...: the screenshot is there, not blank, and has those colours.
check_shot() {
  local shot="$1"
  shift
  if [ ! -s "$shot" ]; then
    echo "FAIL: no screenshot at $shot"
    fail=1
  elif ! python3 "$HERE/check_png.py" "$shot" "$@"; then
    echo "  in $shot"
    fail=1
  fi
}
