#!/usr/bin/env bash
# Installs what the run needs, builds only the host and what it loads (libgame, the Java
# classes, the generated fonts and sheets) with the "run" preset, and plays one whole seeded
# run headless with --autoplay: the splash, the intro video, the main menu, the tap to play,
# the run played with touches until the game is over (or the frame limit), then the game's
# own end-of-run capture copied to out/screenshot.png and a one-line summary of the run.
# Options given here go to the host after the defaults (a later option wins):
# scripts/run.sh --seed 11; scripts/run.sh --frames 3000.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake --preset run > /dev/null
cmake --build --preset run -j "$(nproc)"
mkdir -p out
rm -rf out/writable
# The frame limit: 30 minutes of game time, for a run that does not end on its own.
status=0
build/run/host/skerrin --headless --autoplay --seed 1 --frames 108000 --writable out/writable \
  --screenshot out/last-frame.png "$@" > out/run.log 2>&1 || status=$?
grep -E "^(skerrin|autoplay|Run starts)" out/run.log || true
if [[ -f out/writable/screenshot.png ]]; then
  cp out/writable/screenshot.png out/screenshot.png
  echo "end of run: out/screenshot.png (the game's capture); the last frame: out/last-frame.png"
else
  cp out/last-frame.png out/screenshot.png
  echo "no end-of-run capture (the run did not end): out/screenshot.png is the last frame"
fi
grep "^run: " out/run.log || echo "run: no summary (see out/run.log)"
exit "$status"
