#!/usr/bin/env bash
# Installs what the run needs, builds only the host and what it loads (libgame, the Java
# classes, the generated fonts and sheets) with the "run" preset, and runs it headless for
# 600 frames, ending in out/screenshot.png. Options given here go to the host after the
# defaults (a later option wins): scripts/run.sh --frames 120 --seed 7
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake --preset run > /dev/null
cmake --build --preset run -j "$(nproc)"
mkdir -p out
exec build/run/host/skerrin --headless --demo --frames 600 --writable out/writable --screenshot out/screenshot.png "$@"
