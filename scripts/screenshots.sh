#!/usr/bin/env bash
# Makes the README's two screenshots (the menu and a run) with the dev build's host and the art
# drawn at build time; writes docs/screenshots/menu.png and run.png. Run after a dev build.
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${root}/build/dev}"
host="${build}/host/skerrin"
out="${root}/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
mkdir -p "${out}" "${work}/menu" "${work}/run"
"${host}" --headless --frames 700 --seed 7 --writable "${work}/menu" --screenshot "${out}/menu.png"
"${host}" --headless --autoplay --no-java --frames 2400 --seed 3 --writable "${work}/run" --screenshot "${out}/run.png"
ls -l "${out}"
