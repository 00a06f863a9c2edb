#!/usr/bin/env bash
# Installs what the run needs, builds only the host and what it loads (libgame, the Java
# classes, the generated fonts and sheets) with the "run" preset, and runs the game's own
# start-up headless: the splash, the intro video, the main menu over the play scene, a scripted
# tap to play (scripts/startRun.script), and the run, ending after 1260 frames in
# out/screenshot.png. Options given here go to the host after the defaults (a later option
# wins): scripts/run.sh --frames 900 --seed 7; scripts/run.sh --demo shows the engine showcase.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake --preset run > /dev/null
cmake --build --preset run -j "$(nproc)"
mkdir -p out
exec build/run/host/skerrin --headless --frames 1260 --script scripts/startRun.script --writable out/writable \
  --screenshot out/screenshot.png "$@"
