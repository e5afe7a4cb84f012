#!/usr/bin/env bash
# Installs what is missing, builds and runs every test stage: the suite (both
# storages: SQLite and embedded Firebird), one keyboard test on an X server,
# then the server test (tools/test-server.sh: a Firebird 3 server of its own
# and two workstations on it) and README's server steps on this machine
# (tools/test-kroki-serwera.sh; skipped where a server is installed already).
# The stages run with a home of their own (HOME and the XDG folders in a
# folder the script makes and removes): what the person's desktop or other
# programs write into their home meanwhile is not the run's. Last, that home
# must be as it was before the stages (empty), and so must /tmp, /dev/shm
# and the machine's users and groups (tools/dom_testow.py;
# ORVENA_TEST_WSPOLNE names other shared folders). A failed stage does not stop the ones after
# it: the script ends with each stage's result and ctest's summary, and fails
# naming every stage that failed. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --tests
tools/build.sh -DORVENA_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen

dziennik=$(mktemp)
zdjecie_domu=$(mktemp)
dom=$(mktemp -d)
trap 'rm -f "$dziennik" "$zdjecie_domu"; rm -rf "$dom"' EXIT
chmod 700 "$dom"
mkdir -p "$dom/run"
chmod 700 "$dom/run"
export HOME=$dom XDG_CONFIG_HOME=$dom/.config XDG_DATA_HOME=$dom/.local/share XDG_STATE_HOME=$dom/.local/state \
  XDG_CACHE_HOME=$dom/.cache XDG_RUNTIME_DIR=$dom/run
wyniki=()
nieudane=()
# etap NAZWA POLECENIE...: one stage; its failure is noted and the next runs.
etap() {
  local nazwa=$1 kod=0 start=$SECONDS
  shift
  echo "== test.sh: $nazwa"
  "$@" || kod=$?
  local czas="$((SECONDS - start)) s"
  if [ "$kod" -eq 0 ]; then
    wyniki+=("  $nazwa: udany ($czas)")
  elif [ "$kod" -eq 77 ]; then
    wyniki+=("  $nazwa: pominięty ($czas)")
  else
    wyniki+=("  $nazwa: NIEUDANY, kod $kod ($czas)")
    nieudane+=("$nazwa")
  fi
}

# Half as many tests again as processors: the keyboard tests spend much of
# their time waiting for the windows, and another test uses the processor
# meanwhile (on 2 cores 3 tests side by side take a seventh less time).
cpus=$(nproc 2>/dev/null || echo 2)
zestaw() {
  (cd build && ctest --output-on-failure -j "$((cpus + cpus / 2))" -LE bench "$@") 2>&1 | tee "$dziennik"
}
# Whether the server package was installed before the stages: installed by
# one of them, it does not stop README's steps from being checked.
pakiet_przed=nie
dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed" && pakiet_przed=tak
# The run's home as the stages find it (the source and build trees left out),
# and the machine's shared temporary folders.
wspolne=()
for f in ${ORVENA_TEST_WSPOLNE:-/tmp /dev/shm}; do wspolne+=(--wspolne "$f"); done
dom_testow() { python3 tools/dom_testow.py "$1" "$zdjecie_domu" --pomin "$PWD" --pomin "$PWD/build" "${wspolne[@]}"; }
dom_testow przed
etap "testy (ctest -LE bench)" zestaw "$@"
# One keyboard test on an X server with a window manager, as on a desktop.
etap "test klawiatury na serwerze X (tools/klawiatura-x.sh)" tools/klawiatura-x.sh klawiatura_pozycje_test sqlite
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
etap "test serwera (tools/test-server.sh)" $SUDO tools/test-server.sh
# README's steps after the server test, on the same machine.
etap "kroki serwera z README (tools/test-kroki-serwera.sh)" $SUDO tools/test-kroki-serwera.sh --pakiet-przed "$pakiet_przed"
etap "katalog domowy i /tmp bez zmian (tools/dom_testow.py)" dom_testow po

echo "== test.sh: wyniki etapów"
printf '%s\n' "${wyniki[@]}"
# ctest's own summary (the share passed, the time, the failed tests).
sed -n '/tests passed, /,$p' "$dziennik"
if [ "${#nieudane[@]}" -gt 0 ]; then
  echo "test.sh: nieudane etapy (${#nieudane[@]}): $(printf '%s; ' "${nieudane[@]}" | sed 's/; $//')" >&2
  exit 1
fi
echo "test.sh: wszystkie etapy udane"
