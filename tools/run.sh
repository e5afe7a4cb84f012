#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on the local default
# storage (a SQLite database in the user's data folder, created on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
tools/build.sh -DORVENA_BUILD_TESTS=OFF -DORVENA_BUILD_BENCH=OFF
# Without a screen the program runs on Qt's "offscreen" platform: its messages
# go to the error output and are answered with their default button.
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Brak ekranu (DISPLAY): program działa bez okien, komunikaty trafiają na wyjście błędów." >&2
  export QT_QPA_PLATFORM=offscreen
fi
# Qt wants a private runtime folder; root's login shells often have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
exec build/src/orvena-jb "$@"
