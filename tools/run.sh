#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on the local default
# storage (a SQLite database in the user's data folder, created on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
tools/build.sh -DORVENA_BUILD_TESTS=OFF -DORVENA_BUILD_BENCH=OFF
exec build/src/orvena-jb "$@"
