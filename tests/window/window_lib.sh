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
