#!/usr/bin/env bash
# A soak outside CI: one host process plays autoplayed runs back to back headless (the back key
# to the menu, the tap to play again) for a given time of game time, default an hour (216000
# frames; a few tens of seconds of wall time). It prints each run's summary, then the resident
# memory and the heap in use after the first run and after the last one, and the peak. It fails
# (status 1) when the host fails, a fault is logged, fewer than two runs end, one of the screens
# the autoplay passes after every run (the menu, the run, the game-over screen, the shop) never
# came, or the memory after the last run is more than SOAK_MARGIN percent (default 5) above the
# memory after the first: the first run fills the caches (sheets, fonts, render targets), later
# ones must not add to them. It prints how often each screen came, with a picture of each in
# out/soak/screens/ and their contact sheet.
# Builds the "run" preset first. Options after the minutes go to the host (a later one wins).
#   scripts/soak.sh [minutes of game time] [host options]
#   scripts/soak.sh 10 --seed 7
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
shift || true
margin=${SOAK_MARGIN:-5}
if ! [[ "$minutes" =~ ^[1-9][0-9]*$ ]]; then
  echo "soak: minutes must be a whole number above 0, not \"$minutes\"" >&2
  exit 2
fi
cmake --preset run > /dev/null
cmake --build --preset run -j "$(nproc)" > /dev/null
out=out/soak
rm -rf "$out"
mkdir -p "$out"
log=$out/soak.log
status=0
build/run/host/skerrin --headless --autoplay --no-java --seed 1 --runs 1000000 \
  --frames $((minutes * 60 * 60)) --writable "$out/writable" --screens "$out/screens" "$@" > "$log" 2>&1 ||
  status=$?
grep "^run: " "$log" | nl -w3 -s': ' || true
if ((status != 0)); then
  echo "soak: the host exited with $status (see $log)"
  tail -20 "$log"
  exit 1
fi
if grep -q -E "fault|runtime error|AddressSanitizer|Assertion|ERROR|refused" "$log"; then
  echo "soak: a fault was logged (see $log):"
  grep -E "fault|runtime error|AddressSanitizer|Assertion|ERROR|refused" "$log" | head -5
  exit 1
fi
# "autoplay: screen NAME at frame F": how often each came.
echo "soak: screens passed: $(sed -n 's/^autoplay: screen \([a-z-]*\) at frame .*/\1/p' "$log" | sort | uniq -c |
  awk '{ printf "%s%s %d", sep, $2, $1; sep = ", " }')"
for screen in menu run game-over shop; do
  if ! grep -q "^autoplay: screen $screen at frame" "$log"; then
    echo "soak: the autoplay never came to the $screen screen (see $log)"
    exit 1
  fi
done
# "skerrin: resident R MB after run N (heap H MB)"
mapfile -t after < <(sed -n 's/^skerrin: resident \([0-9.]*\) MB after run \([0-9]*\) (heap \([0-9.]*\) MB)$/\1 \2 \3/p' "$log")
if ((${#after[@]} < 2)); then
  echo "soak: fewer than two runs ended in $minutes minutes of game time (see $log)"
  exit 1
fi
read -r firstResident firstRun firstHeap <<< "${after[0]}"
read -r lastResident lastRun lastHeap <<< "${after[${#after[@]} - 1]}"
peak=$(sed -n 's/^skerrin: resident .* at the last frame, peak \([0-9.]*\) MB.*/\1/p' "$log")
minute1=$(sed -n 's/^skerrin: resident \([0-9.]*\) MB at minute 1 .*/\1/p' "$log")
wall=$(sed -n 's/^skerrin: [0-9]* frames, .* s of game time, \([0-9.]*\) s of wall time.*/\1/p' "$log")
echo "soak: $minutes minutes of game time in $wall s of wall time; ${#after[@]} runs over"
echo "soak: after run $firstRun: resident $firstResident MB, heap $firstHeap MB"
echo "soak: after run $lastRun: resident $lastResident MB, heap $lastHeap MB"
echo "soak: resident $minute1 MB at minute 1, peak $peak MB"
grown=$(awk -v a="$firstResident" -v b="$lastResident" -v c="$firstHeap" -v d="$lastHeap" -v m="$margin" \
  'BEGIN { if (b > a * (1 + m / 100) || d > c * (1 + m / 100)) print "yes"; else print "no" }')
if [[ "$grown" == yes ]]; then
  echo "soak: memory grew by more than $margin% from run $firstRun to run $lastRun"
  exit 1
fi
echo "soak: memory flat within $margin%"
