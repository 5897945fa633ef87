#!/usr/bin/env bash
# The game's sound, heard the way a player hears it: the real window on a virtual display,
# sound through OpenAL Soft, whose wave-file backend records what the speakers would play.
# The Game scene opens on stage 1 and its music starts; a volley is fired with the mouse;
# the log names the effects as they play (the stage start, walls, blocks hit and destroyed)
# and the recording holds sound from the start to the end of the volley. Then, with no sound
# output at all, the game says so once and plays on silently.
# Usage: window_sound.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_sound.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

wave_speakers

ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave SDL_VIDEODRIVER=x11 timeout 120 \
  "$VOLLEY" --stage 1 --frames 720 --log-file "$LOG" --data-dir "$work/data" \
  >"$work/stdout" 2>&1 &
pid=$!

if ! find_window; then
  fail=1
else
  drag_volley
  echo "ok: fired a volley"
fi

finished
if grep -q "Playing without sound" "$LOG"; then
  echo "FAIL: the game found no sound output"
  grep "Playing without sound" "$LOG"
  fail=1
fi
log_says "$LOG" "Music: Bgm1" "Sound: StageStart" "Volley fired at" "Sound: WallHit" \
  "Sound: BlockHit" "Sound: Destroy"
# The recording: sound from the stage start to the end of the volley, none of it clipped.
if ! PYTHONPATH="$HERE" python3 - "$wav" <<'PY'
import math, sys
from wav_read import samples as read_samples
samples = read_samples(sys.argv[1])
assert samples, "no samples"
rate = 44100
window = rate // 10
loud = []
for at in range(0, len(samples) - window, window):
    chunk = samples[at:at + window]
    loud.append(math.sqrt(sum(s * s for s in chunk) / window) > 300)
seconds = len(samples) / rate
sounding = sum(loud) / 10
clipped = sum(1 for s in samples if abs(s) >= 32767)
print(f"recording: {seconds:.1f} s, sound in {sounding:.1f} s of it, {clipped} clipped samples")
assert seconds > 5, "too short"
assert sounding > 0.5 * seconds, "mostly silent"
assert clipped < rate // 100, "clipped"
PY
then
  echo "FAIL: the recording at $wav is not the game's sound"
  fail=1
else
  echo "ok: the speakers played the music and the volley"
fi

# No sound output anywhere: the window opens, the game plays, silently, and says why once.
: >"$LOG"
ALSOFT_CONF=/nonexistent ALSOFT_DRIVERS=no-such-output SDL_VIDEODRIVER=x11 timeout 60 \
  "$VOLLEY" --stage 1 --frames 120 --log-file "$LOG" --data-dir "$work/data" \
  >"$work/stdout" 2>&1
code=$?
[ "$code" = 0 ] || { echo "FAIL: volley without sound output exited $code"; cat "$work/stdout"; fail=1; }
if [ "$(grep -c "Playing without sound" "$LOG")" = 1 ] && grep -q "Sound: StageStart" "$LOG"; then
  echo "ok: without sound output the game plays silently"
else
  echo "FAIL: without sound output"
  tail -n 20 "$LOG"
  fail=1
fi
exit $fail
