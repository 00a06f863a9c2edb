#!/usr/bin/env bash
# Checks the formatting first (it fails fast), installs what is needed, builds, and runs the
# test suite: all of it under the dev and asan presets, the tests that use threads under tsan,
# then all of it again in the optimised build, where NDEBUG holds.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "=== format"
command -v clang-format > /dev/null || bash scripts/deps.sh
sources=()
while IFS= read -r file; do
  [ -f "${file}" ] && sources+=("${file}")
done < <(git ls-files --cached --others --exclude-standard -- game engine host tests bench fuzz tools |
         grep -E '\.(cpp|cc|cxx|h|hpp)$')
# Lists every file that differs from .clang-format; `clang-format -i <file>` mends it.
clang-format --dry-run -Werror "${sources[@]}"

bash scripts/deps.sh
jobs=$(nproc)
for preset in dev asan tsan; do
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
