#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job headless, ending in a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset dev > /dev/null
cmake --build --preset dev -j "$(nproc)"
mkdir -p out
exec build/dev/host/skerrin --headless --demo --frames 600 --writable out/writable --screenshot out/screenshot.png "$@"
