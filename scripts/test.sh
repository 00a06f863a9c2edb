#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite (dev, asan and release presets).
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
# Its own step: the optimised build, where NDEBUG holds, runs the same suite.
echo "=== release: configure, build and tests"
cmake --preset release > /dev/null
cmake --build --preset release -j "${jobs}"
ctest --preset release -j "${jobs}"
if [ -x scripts/fuzz.sh ]; then
  echo "=== fuzz: short runs"
  bash scripts/fuzz.sh 5
fi
echo "=== all tests passed"
