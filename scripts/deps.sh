#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing; safe to run again.
#   deps.sh run    what building and running the host needs (scripts/run.sh)
#   deps.sh test   that, plus what the tests, benchmarks, fuzzers and format check need
#   deps.sh        the same as "test"
# No compiler or JDK version is named: the distribution's default is taken, or the one
# already installed, and the sanitizer runtime is the one that matches the installed clang.
set -euo pipefail

what="${1:-test}"
case "${what}" in
  run | test) ;;
  *)
    echo "usage: deps.sh [run|test]" >&2
    exit 2
    ;;
esac

RUN_PACKAGES=(
  cmake g++ ninja-build pkg-config git ca-certificates
  libbox2d-dev libcrossguid-dev uuid-dev
  libpugixml-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  # PNG pictures decoded and encoded beside the game thread (engine/platform/Image.cpp).
  libpng-dev
  # The sheets' pixel data inflated whole (engine/platform/Image.cpp).
  libdeflate-dev
  libfreetype-dev fonts-dejavu-core
  # OpenGL ES 2.0 through EGL; Mesa's llvmpipe draws on the CPU where there is no GPU.
  libepoxy-dev libegl-dev libgles-dev libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri
  # The art drawn at build time (tools/art).
  libcairo2-dev
)
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format
  python3 openssl
  # A virtual display: the window's frame rate with Mesa's GLX (README).
  xvfb xauth
)

# A JDK (javac, the JNI headers and libjvm) already on the machine is used as it is.
if ! command -v javac > /dev/null 2>&1; then RUN_PACKAGES+=(default-jdk-headless); fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
updated=0

missing_of() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

install() {
  local missing
  mapfile -t missing < <(missing_of "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ "${updated}" -eq 0 ]; then
    $SUDO apt-get update -q
    updated=1
  fi
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
}

packages=("${RUN_PACKAGES[@]}")
if [ "${what}" = test ]; then packages+=("${TEST_PACKAGES[@]}"); fi
install "${packages[@]}"

if [ "${what}" = test ]; then
  # ASan, UBSan and libFuzzer for the clang that "clang" runs: libclang-rt-N-dev on recent
  # Debian, part of libclang-common-N-dev on older ones.
  major="$(clang -dumpversion | cut -d. -f1)"
  runtime="libclang-rt-${major}-dev"
  if ! dpkg-query -W -f='${Status}' "${runtime}" 2> /dev/null | grep -q "install ok installed"; then
    if [ "${updated}" -eq 0 ]; then
      $SUDO apt-get update -q
      updated=1
    fi
    if [ -z "$(apt-cache policy "${runtime}" 2> /dev/null | grep 'Candidate:' | grep -v '(none)')" ]; then
      runtime="libclang-common-${major}-dev"
    fi
    install "${runtime}"
  fi
fi
