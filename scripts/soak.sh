#!/usr/bin/env bash
# A soak outside CI: autoplayed runs headless, back to back, for a given time of wall clock
# (default 600 s), each seeded from its number and capped at --frames (default 36000, ten
# minutes of game time). Prints each run's summary and resident memory, then the memory of
# the first and the last run. Builds the "run" preset first.
#   scripts/soak.sh [seconds] [frames per run]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
frames=${2:-36000}
cmake --preset run > /dev/null
cmake --build --preset run -j "$(nproc)" > /dev/null
out=out/soak
rm -rf "$out"
mkdir -p "$out"
end=$((SECONDS + seconds))
run=0
first="" last=""
while ((SECONDS < end)); do
  run=$((run + 1))
  # One profile for every run: the saves grow as a player's would.
  build/run/host/skerrin --headless --autoplay --no-java --seed "$run" --frames "$frames" \
    --writable "$out/writable" > "$out/run.log" 2>&1 || { echo "run $run failed"; tail -20 "$out/run.log"; exit 1; }
  memory=$(grep -o "resident [0-9.]* MB at the last frame, peak [0-9.]* MB" "$out/run.log")
  echo "run $run: $(grep '^run: ' "$out/run.log" | cut -c6-); $memory"
  [[ -z "$first" ]] && first=$memory
  last=$memory
  if grep -q "fault\|Assertion\|ERROR" "$out/run.log"; then echo "run $run logged a fault"; exit 1; fi
done
echo "soak: $run runs in $seconds s; first run: $first; last run: $last"
