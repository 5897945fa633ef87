# Shared by the window tests (sourced): checks the tools, re-runs the calling script inside a
# virtual X server, makes a work folder, and maps logical screen points into the window.
# Expects VOLLEY set and "$@" the script's arguments; sets HERE, work, OUT, LOG and fail.

[ -x "$VOLLEY" ] || { echo "FAIL: $VOLLEY is not an executable"; exit 1; }
for tool in xvfb-run xdotool python3 timeout; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Re-run the calling script inside a virtual X server.
if [ -z "${VOLLEY_SMOKE_IN_XVFB:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1400x24" env VOLLEY_SMOKE_IN_XVFB=1 "$0" "$@"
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

# find_window: waits for the game's window; sets WID and its geometry (WIDTH, HEIGHT, …), or
# says so and returns 1.
find_window() {
  WID=$(timeout 30 xdotool search --sync --name '^Volley$' 2>/dev/null | head -n 1)
  if [ -z "$WID" ]; then
    echo "FAIL: no window named Volley appeared"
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
  read -r x1 y1 < <(to_window 420 800)
  read -r x2 y2 < <(to_window 440 760)
  xdotool mousemove --window "$WID" "$x1" "$y1" mousedown 1
  sleep 0.3
  xdotool mousemove --window "$WID" "$x2" "$y2"
  sleep 0.3
  xdotool mouseup 1
}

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
