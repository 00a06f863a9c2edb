#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite (dev and asan presets).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
for preset in dev asan; do
  echo "=== ${preset}: configure and build"
  cmake --preset "${preset}" > /dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  echo "=== ${preset}: tests"
  ctest --preset "${preset}" -j "${jobs}"
done
if [ -x scripts/fuzz.sh ]; then
  echo "=== fuzz: short runs"
  bash scripts/fuzz.sh 5
fi
echo "=== all tests passed"
