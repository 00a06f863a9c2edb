#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the fuzz preset) and runs every target built
# from fuzz/*.cpp for N seconds each (first argument, default 5). Fails on any crash.
# Seeds in fuzz/seeds/<target>/ start the corpus; crash inputs are kept in
# build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$(nproc)"

artifacts="build/fuzz/artifacts"
mkdir -p "${artifacts}"
status=0
for src in fuzz/*.cpp; do
  name="$(basename "${src}" .cpp)"
  bin="build/fuzz/fuzz/${name}"
  if [ ! -x "${bin}" ]; then
    echo "fuzz: ${name} was not built"
    status=1
    continue
  fi
  corpus="$(mktemp -d)"
  dirs=("${corpus}")
  if [ -d "fuzz/seeds/${name}" ]; then dirs+=("fuzz/seeds/${name}"); fi
  echo "=== fuzz: ${name} for ${seconds} s"
  log="${artifacts}/${name}.log"
  if ! "${bin}" -max_total_time="${seconds}" -timeout=10 -artifact_prefix="${artifacts}/${name}-" \
      "${dirs[@]}" > "${log}" 2>&1; then
    tail -n 40 "${log}"
    echo "fuzz: ${name} FAILED (input kept in ${artifacts}/)"
    status=1
  else
    grep -E '^#[0-9]+.*DONE' "${log}" | tail -n 1 || true
  fi
  rm -rf "${corpus}"
done
exit "${status}"
