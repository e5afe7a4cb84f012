#!/usr/bin/env bash
# The ctest test migracja_serwera: test_migracja_serwera (a database of the
# oldest version brought up through a real Firebird server, by a
# workstation's start and by the administrator's command) on a server of its
# own, started as tools/test-server.sh starts one (tools/serwer-firebird.sh)
# on a free port of its own, and stopped by its PID at the end.
# Where no server can be started here (not root, the server not installed)
# the test is skipped with the reason (exit 77).
# Arguments: the source tree, the program test_migracja_serwera,
# orvena-jb-baza, and the test cases to run (a GoogleTest filter).
set -euo pipefail
zrodla=$1
program=$2
baza_program=$3
filtr=$4

blad() { echo "migracja_serwera: BŁĄD: $*" >&2; exit 1; }
. "$zrodla/tools/serwer-firebird.sh"

powod=$(serwer_firebird_brak)
if [ -n "$powod" ]; then
  echo "migracja_serwera: POMINIĘTY: $powod"
  exit 77
fi
[ -x "$program" ] && [ -x "$baza_program" ] || blad "brak $program albo $baza_program"

# A port no one listens on: other test runs on this machine may hold theirs.
port=""
for _ in $(seq 1 50); do
  p=$((20000 + RANDOM % 30000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
    port=$p
    break
  fi
done
[ -n "$port" ] || blad "nie znaleziono wolnego portu dla serwera"

haslo=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)
# The workstations' user, which the administrator's command creates on the new server.
haslo_uzytkownika=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)
prywatny=$(mktemp -d /tmp/orvena-migracja-serwera.XXXXXX)
pid=""
sprzatanie() {
  serwer_firebird_zatrzymaj
  rm -rf "$prywatny"
}
trap sprzatanie EXIT

serwer_firebird_uruchom "$prywatny" "$port" "$haslo"
echo "migracja_serwera: serwer Firebird działa (PID $pid, adres $adres, port $port)"
mkdir -m 700 "$prywatny/migracja"
ORVENA_TEST_FB_FOLDER="$adres/$port:$prywatny/bazy" ISC_USER=SYSDBA ISC_PASSWORD="$haslo" XDG_RUNTIME_DIR="$prywatny/migracja" \
  ORVENA_PROGRAM_BAZA="$baza_program" ORVENA_TEST_UZYTKOWNIK=ORVENA ORVENA_HASLO="$haslo_uzytkownika" QT_QPA_PLATFORM=offscreen \
  "$program" "--gtest_filter=$filtr" >"$prywatny/migracja.log" 2>&1 || true
grep -v numRowsAffected "$prywatny/migracja.log"
grep -q '^\[  PASSED  \] 1 test' "$prywatny/migracja.log" && ! grep -q '^\[  SKIPPED \]' "$prywatny/migracja.log" \
  || blad "baza najstarszej wersji nie została uaktualniona przez serwer"
