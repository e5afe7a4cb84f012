#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (both storages: SQLite and
# embedded Firebird), then the server test (tools/test-server.sh: a Firebird 3
# server of its own and two workstations on it).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --tests
tools/build.sh -DORVENA_BUILD_TESTS=ON
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export QT_QPA_PLATFORM=offscreen
# Half as many tests again as processors: the keyboard tests spend much of
# their time waiting for the windows, and another test uses the processor
# meanwhile (on 2 cores 3 tests side by side take a seventh less time).
cpus=$(nproc 2>/dev/null || echo 2)
(cd build && ctest --output-on-failure -j "$((cpus + cpus / 2))" -LE bench "$@")
# One keyboard test on an X server with a window manager, as on a desktop.
tools/klawiatura-x.sh klawiatura_pozycje_test sqlite
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO tools/test-server.sh
