#!/usr/bin/env bash
# The sound switch heard the way a player hears it: the real window on a virtual display,
# sound through OpenAL Soft's wave-file backend. Stage 2 opens with its music; the pause
# popup's sound switch is pressed (a scenario script plays the presses): the speakers fall
# silent at once; two seconds later it is pressed again and the music is back at once, and
# the profile keeps the setting.
# Usage: window_sound_switch.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_sound_switch.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

wave_speakers
cat >"$work/switch.txt" <<'SCRIPT'
until Button_Pause active 10
until Fade inactive 10
wait 1.5
press CallPausePopup
until PausePopup active 10
until-still 20
press Option_VolumeToggle
wait-real 0.2
expect-profile IsMusicOn 0
expect-profile IsSoundFxOn 0
wait-real 1.8
press Option_VolumeToggle
wait-real 0.2
expect-profile IsMusicOn 1
expect-profile IsSoundFxOn 1
wait-real 1.8
SCRIPT

ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave SDL_VIDEODRIVER=x11 timeout 120 \
  "$VOLLEY" --stage 2 --script "$work/switch.txt" --log-file "$LOG" --data-dir "$work/data" \
  "${DAYS_TAKEN[@]}" >"$work/stdout" 2>&1
code=$?
[ "$code" = 0 ] || { echo "FAIL: volley exited $code"; tail -n 5 "$work/stdout"; fail=1; }
if grep -q "Playing without sound" "$LOG"; then
  echo "FAIL: the game found no sound output"
  fail=1
fi
# The recording, in quarter seconds: sound, then silence for about the two seconds the switch
# was off (not a fade: silent from one quarter to the next), then sound again.
if PYTHONPATH="$HERE" python3 - "$wav" <<'PY'
import math, sys
from wav_read import samples as read_samples
samples = read_samples(sys.argv[1])
assert samples, "no samples"
window = 44100 // 4
rms = [math.sqrt(sum(s * s for s in samples[at:at + window]) / window)
       for at in range(0, len(samples) - window, window)]
print("quarters:", " ".join("%d" % r for r in rms))
loud = [r > 300 for r in rms]
silent = [r < 5 for r in rms]
# The device may open a little before the music starts: the silence looked for is the first
# after the first sound.
assert True in loud, "never sounded"
first_loud = loud.index(True)
first_silent = next((i for i in range(first_loud, len(silent)) if silent[i]), None)
assert first_silent is not None, "never silent after sounding"
run = first_silent
while run < len(silent) and silent[run]:
    run += 1
quarters = run - first_silent
assert 6 <= quarters <= 10, f"silent for {quarters / 4} s, not about the 2 s the switch was off"
assert any(loud[run:]), "the music did not come back"
PY
then
  echo "ok: the switch silenced the speakers at once and brought the music back at once"
else
  echo "FAIL: the recording does not follow the switch"
  fail=1
fi
exit $fail
