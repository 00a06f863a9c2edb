#!/usr/bin/env bash
# Installs what the run needs, builds only the host and what it loads (libgame, the Java
# classes, the generated fonts and sheets) with the "run" preset, and plays one whole seeded
# game headless with --autoplay from a first start: the splash, the intro video, the main menu,
# the tap to play, then runs back to back (RUNS, default 10) until the last one ends or the
# frame limit is reached. It writes to out/:
#   run.log                 the whole log
#   screens/<screen>.png    a picture of each screen the autoplay came to (the first time each)
#   screens.png             all of them side by side
#   screenshot.png          the game's own capture of the last run's end (else the last frame)
# and prints a summary line per run and one for the career.
# The project's loopback leaderboard server (tests/peers/leaderboard_peer.py) is started first
# and the game pointed at it with --leaderboard-url; LEADERBOARD=off (or no python3) plays
# without it, and the screens show their no-connection state.
# Options given here go to the host after the defaults (a later option wins):
# scripts/run.sh --seed 11; scripts/run.sh --frames 3000; RUNS=3 scripts/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-10}
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "run: RUNS must be a whole number above 0, not \"$runs\"" >&2
  exit 2
fi
bash scripts/deps.sh run
cmake --preset run > /dev/null
cmake --build --preset run -j "$(nproc)"
mkdir -p out
rm -rf out/writable out/screens out/screens.png out/leaderboard.log

peer=""
leaderboard=()
if [[ "${LEADERBOARD:-on}" != off ]] && command -v python3 > /dev/null; then
  coproc PEER { exec python3 tests/peers/leaderboard_peer.py --newcomer-score 100 --log out/leaderboard.log; }
  peer=$PEER_PID
  trap 'kill "$peer" 2> /dev/null || true' EXIT
  port=""
  read -r -t 10 word port <&"${PEER[0]}" || true
  if [[ "${word:-}" == port && "$port" =~ ^[0-9]+$ ]]; then
    leaderboard=(--leaderboard-url "http://127.0.0.1:$port/")
    echo "leaderboard: the loopback server on port $port (its requests in out/leaderboard.log)"
  else
    echo "leaderboard: the loopback server did not start; playing without it"
  fi
else
  echo "leaderboard: off; the game plays without a server"
fi

# The frame limit: 30 minutes of game time, for a career that does not end on its own.
status=0
build/run/host/skerrin --headless --autoplay --seed 1 --runs "$runs" --frames 108000 --writable out/writable \
  --screens out/screens --screenshot out/last-frame.png "${leaderboard[@]}" "$@" > out/run.log 2>&1 || status=$?
grep -E "^(skerrin|Run starts)|^autoplay: (tap to play|the run is over|screen)" out/run.log || true
if [[ -f out/screens/screens.png ]]; then
  mv out/screens/screens.png out/screens.png
  echo "screens: out/screens.png ($(ls out/screens | sed 's/\.png$//' | paste -sd ' '))"
fi
if [[ -f out/writable/screenshot.png ]]; then
  cp out/writable/screenshot.png out/screenshot.png
  echo "end of run: out/screenshot.png (the game's capture); the last frame: out/last-frame.png"
else
  cp out/last-frame.png out/screenshot.png
  echo "no end-of-run capture (the run did not end): out/screenshot.png is the last frame"
fi
grep "^run: " out/run.log || echo "run: no summary (see out/run.log)"
grep "^career: " out/run.log || echo "career: no summary (see out/run.log)"
exit "$status"
