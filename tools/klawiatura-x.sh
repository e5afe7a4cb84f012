#!/usr/bin/env bash
# Runs one keyboard test program on a real X server with a window manager
# (Xvfb and openbox), where focus and window activation behave as on a
# desktop rather than as on the offscreen platform of the other tests.
#   tools/klawiatura-x.sh [test] [storage: sqlite|firebird]
# The test is a keyboard test of ctest (klawiatura_pozycje_test by default),
# run by the command ctest gives it (its test program and the filter of its
# cases, through the launcher that gives it a temporary folder of its own,
# removed after it: tools/dom_testow.py) in the home ctest gives it (HOME and the XDG folders under the build
# tree, made empty here; the window manager's files go there too); a path to
# a test program runs that program whole, in a home of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
test=${1:-klawiatura_pozycje_test}
engine=${2:-sqlite}
if [ -x "$test" ]; then
  command=("$test")
else
  mapfile -t command < <(python3 - "$test" "$engine" <<'PY'
import json, subprocess, sys
test, engine = sys.argv[1], sys.argv[2]
out = subprocess.run(["ctest", "--test-dir", "build", "--show-only=json-v1"],
                     capture_output=True, text=True, check=True).stdout
for t in json.loads(out)["tests"]:
    if t["name"] in (test, test + "." + engine):
        # The test's home first ("HOME=..." and the XDG folders), then its command.
        for p in t.get("properties", []):
            if p["name"] == "ENVIRONMENT":
                print("\n".join(e for e in p["value"] if e.split("=", 1)[0] == "HOME" or e.startswith("XDG_")))
        print("\n".join(t["command"]))
        break
PY
  )
fi
# The test's home, made empty (a program given by its path: one of its own).
dom=()
while [ "${#command[@]}" -gt 0 ] && [[ ${command[0]} == HOME=* || ${command[0]} == XDG_*=* ]]; do
  dom+=("${command[0]}")
  command=("${command[@]:1}")
done
if [ "${#dom[@]}" -eq 0 ]; then
  d=$(mktemp -d)
  dom=("HOME=$d" "XDG_CONFIG_HOME=$d/.config" "XDG_DATA_HOME=$d/.local/share" "XDG_STATE_HOME=$d/.local/state"
       "XDG_CACHE_HOME=$d/.cache" "XDG_RUNTIME_DIR=$d/run")
fi
for e in "${dom[@]}"; do
  if [[ $e == HOME=*/tests/domy/* ]]; then rm -rf "${e#*=}"; fi
done
for e in "${dom[@]}"; do
  mkdir -p "${e#*=}"
  export "${e?}"
done
chmod 700 "$XDG_RUNTIME_DIR"
[ "${#command[@]}" -gt 0 ] && [ -x "${command[0]}" ] || { echo "Brak programu testu $test." >&2; exit 1; }
for cmd in Xvfb openbox; do
  command -v "$cmd" >/dev/null || { echo "Brak programu $cmd (tools/deps.sh --tests)." >&2; exit 1; }
done

# A free display: no lock file and no socket.
display=90
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
  display=$((display + 1))
done
export DISPLAY=":${display}"

xvfb_pid=""
wm_pid=""
stop() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display}" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X${display}" ] || { echo "Xvfb nie wystartował na $DISPLAY." >&2; exit 1; }
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

export ORVENA_SOURCE_DIR=$PWD
QT_QPA_PLATFORM=xcb ORVENA_TEST_ENGINE="$engine" "${command[@]}"
