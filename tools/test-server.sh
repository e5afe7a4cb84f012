#!/usr/bin/env bash
# The server test: a Firebird 3 server of its own (private folder and port,
# stopped by its PID at the end), run as installed: the installed
# firebird.conf with the change README "Serwer" makes to it (RemoteBindAddress)
# and only a private port and users' database added. The test reaches it
# through an address of this machine other than the loopback one (when the
# machine has one), as a second workstation would. The program's database is
# created on it with orvena-jb-baza, which also creates the database user of
# the workstations; two workstations (an INI file each, with that user and
# never SYSDBA) start, log in, open a period and save versions of the same
# unit's report at the same time. Every save is kept or refused with a
# message; the database is checked afterwards. Then a database of the oldest
# version the upgrade knows is made on the server and brought up by a start
# (tests/dbupgrade/MigracjaSerweraTest.cpp). A server that cannot be
# installed or started fails the test.
#
# Runs as root (it installs firebird3.0-server when missing and starts the
# server as the user "firebird"). Uses build/ (tools/test.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD_DIR:-$root/build}
port=${ORVENA_TEST_FB_PORT:-3057}
zapisow=${ORVENA_TEST_ZAPISOW:-15}

blad() { echo "test-server: BŁĄD: $*" >&2; exit 1; }
. "$root/tools/serwer-firebird.sh"

[ "$(id -u)" -eq 0 ] || blad "test serwera wymaga uprawnień roota (instalacja i uruchomienie serwera Firebird)"
for p in "$build/src/orvena-jb-baza" "$build/tests/serwer/stacja-robocza" "$build/tests/dbupgrade/test_migracja_serwera"; do
  [ -x "$p" ] || blad "brak $p (najpierw tools/build.sh -DORVENA_BUILD_TESTS=ON)"
done

haslo=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)
# The workstations' database user (README "Serwer": orvena-jb-baza creates it).
uzytkownik=ORVENA
haslo_uzytkownika=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)

# ---- the server package, installed without questions -------------------------------------
if ! dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
  echo "test-server: instaluję firebird3.0-server"
  debconf-set-selections <<EOF
firebird3.0-server shared/firebird/sysdba_password/first_install password $haslo
firebird3.0-server shared/firebird/sysdba_password/new_password password $haslo
EOF
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends firebird3.0-server firebird3.0-utils >/dev/null \
    || blad "nie udało się zainstalować firebird3.0-server"
fi
# ---- a private folder; the server's own lock folder ----------------------------------------
prywatny=$(mktemp -d /tmp/orvena-test-serwera.XXXXXX)
# The server (user "firebird") reaches its folders through it.
chmod 755 "$prywatny"
pid=""
sprzatanie() {
  serwer_firebird_zatrzymaj
  rm -rf "$prywatny"
}
trap sprzatanie EXIT
mkdir -p "$prywatny/stacja1" "$prywatny/stacja2"

# ---- the server, as installed: its port comes from its configuration -----------------------
serwer_firebird_uruchom "$prywatny" "$port" "$haslo"
echo "test-server: serwer Firebird działa (PID $pid, adres $adres, port $port)"

baza="$adres/$port:$prywatny/bazy/orvena-jb.fdb"

# ---- the database, created by the administrator's command ----------------------------------
ISC_USER=SYSDBA ISC_PASSWORD="$haslo" ORVENA_HASLO="$haslo_uzytkownika" "$build/src/orvena-jb-baza" "$baza" "$uzytkownik" \
  || blad "orvena-jb-baza nie utworzył bazy $baza"
# A second run on the database that exists upgrades it (nothing to do), finds
# the user and renews its rights, and succeeds without the user's password.
ISC_USER=SYSDBA ISC_PASSWORD="$haslo" "$build/src/orvena-jb-baza" "$baza" "$uzytkownik" </dev/null \
  || blad "orvena-jb-baza nie uaktualnił istniejącej bazy $baza"
# Without the password of a user it has to create, the command refuses.
if ISC_USER=SYSDBA ISC_PASSWORD="$haslo" "$build/src/orvena-jb-baza" "$baza" INNY </dev/null >"$prywatny/inny.log" 2>&1; then
  cat "$prywatny/inny.log" >&2
  blad "orvena-jb-baza utworzył użytkownika bez hasła"
fi
grep -q "Nie podano hasła użytkownika INNY" "$prywatny/inny.log" || { cat "$prywatny/inny.log" >&2; blad "orvena-jb-baza nie podał powodu odmowy"; }

# ---- two workstations, an INI file each ---------------------------------------------------
# The data folder is the installation's shared one (the database records it);
# each workstation has its own temporary and buffer folders.
mkdir -p "$prywatny/dane"
for n in 1 2; do
  d="$prywatny/stacja$n"
  printf '[WELMORA]\norvena-jb=%s\n' "$d/orvena-jb.ini" >"$d/welmora.ini"
  printf '[configJB]\nPathData=%s\nPathTemp=%s\nPathBufor=%s\nGDBPath=%s\nUserInterbase=%s\nPasswordInterbase=%s\n' \
    "$prywatny/dane" "$d/Temp" "$d/Bufor" "$baza" "$uzytkownik" "$haslo_uzytkownika" >"$d/orvena-jb.ini"
  chmod 600 "$d/orvena-jb.ini"
done
stacja() {
  local n=$1; shift
  env ORVENA_WELMORA_INI="$prywatny/stacja$n/welmora.ini" XDG_CONFIG_HOME="$prywatny/stacja$n" \
    XDG_DATA_HOME="$prywatny/stacja$n" XDG_STATE_HOME="$prywatny/stacja$n" \
    XDG_RUNTIME_DIR="$prywatny/stacja$n" QT_QPA_PLATFORM=offscreen \
    "$build/tests/serwer/stacja-robocza" "$@"
}
chmod 700 "$prywatny/stacja1" "$prywatny/stacja2"

stacja 1 instaluj >"$prywatny/instalacja.log" 2>&1 || { cat "$prywatny/instalacja.log" >&2; blad "pierwsze uruchomienie na serwerze nie powiodło się"; }
echo "test-server: pierwsze uruchomienie zakończone"

stacja 1 pracuj "$zapisow" >"$prywatny/wynik1" 2>"$prywatny/stacja1.log" &
p1=$!
stacja 2 pracuj "$zapisow" >"$prywatny/wynik2" 2>"$prywatny/stacja2.log" &
p2=$!
w1=0; w2=0
wait "$p1" || w1=$?
wait "$p2" || w2=$?
for n in 1 2; do
  echo "--- stacja $n"; cat "$prywatny/stacja$n.log"; cat "$prywatny/wynik$n"
done
[ "$w1" -eq 0 ] && [ "$w2" -eq 0 ] || blad "stacja robocza zakończyła się błędem ($w1, $w2)"

zapisane=0
for n in 1 2; do
  z=$(sed -n 's/^zapisane=\([0-9]*\) odrzucone=\([0-9]*\)$/\1/p' "$prywatny/wynik$n")
  o=$(sed -n 's/^zapisane=\([0-9]*\) odrzucone=\([0-9]*\)$/\2/p' "$prywatny/wynik$n")
  [ -n "$z" ] && [ -n "$o" ] || blad "stacja $n nie podała wyniku"
  [ $((z + o)) -eq "$zapisow" ] || blad "stacja $n: $z zapisanych i $o odrzuconych z $zapisow"
  zapisane=$((zapisane + z))
done
[ "$zapisane" -gt 0 ] || blad "żaden zapis się nie udał"

stacja 1 sprawdz "$zapisane" || blad "baza po równoczesnej pracy dwóch stacji jest niespójna"
for n in 1 2; do
  [ "$(stat -c %a "$prywatny/stacja$n/orvena-jb.ini")" = 600 ] || blad "plik ustawień stacji $n nie jest tylko właściciela"
  grep -q "$haslo" "$prywatny/stacja$n/orvena-jb.ini" && blad "plik ustawień stacji $n zawiera hasło SYSDBA"
done
# A database of the oldest version the upgrade knows, made on this server and
# brought up by a workstation's start through it, and another by one run of
# the administrator's command.
mkdir -m 700 "$prywatny/migracja"
ORVENA_TEST_FB_FOLDER="$adres/$port:$prywatny/bazy" ISC_USER=SYSDBA ISC_PASSWORD="$haslo" XDG_RUNTIME_DIR="$prywatny/migracja" \
  ORVENA_PROGRAM_BAZA="$build/src/orvena-jb-baza" ORVENA_TEST_UZYTKOWNIK="$uzytkownik" \
  QT_QPA_PLATFORM=offscreen "$build/tests/dbupgrade/test_migracja_serwera" >"$prywatny/migracja.log" 2>&1 \
  && grep -q '^\[  PASSED  \] 2 tests' "$prywatny/migracja.log" && ! grep -q '^\[  SKIPPED \]' "$prywatny/migracja.log" \
  || { grep -v numRowsAffected "$prywatny/migracja.log" >&2; blad "baza najstarszej wersji nie została uaktualniona przez serwer"; }
echo "test-server: baza najstarszej wersji uaktualniona przez serwer"
echo "test-server: OK ($zapisane zapisów zachowanych, pozostałe odrzucone z komunikatem)"
