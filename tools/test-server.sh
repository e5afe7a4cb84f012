#!/usr/bin/env bash
# The server test: a Firebird 3 server of its own (private folder and port,
# stopped by its PID at the end), started from the program of the
# distribution's package as installed: the installed firebird.conf with the
# change README "Serwer" makes to it (RemoteBindAddress) and only a private
# port and users' database added (tools/serwer-firebird.sh). Nothing of the
# system's installation changes: where the package is not installed it stays
# so (its files unpacked privately), so that README's steps work on this
# machine afterwards as on a fresh one (tools/test-kroki-serwera.sh checks
# them). The test reaches the server through an address of this machine
# other than the loopback one (when the machine has one), as a second
# workstation would. The program's database is created on it with
# orvena-jb-baza, which also creates the database user of the workstations;
# a wrong administrator's password is refused with the command's own message
# and creates nothing; a name that finds no database creates none (the
# database is created only with --utworz), a folder the server's user may
# not write is named with README's command that makes it, and a server
# started a few seconds after the command is waited for. Two workstations (an INI file and a home each, with
# that user and never SYSDBA) start, log in, open a period and save versions
# of the same unit's report at the same time. Every save is kept or refused
# with a message; the database is checked afterwards. A unit added on one
# workstation through its main window is offered by its unit chooser at once
# and by the other workstation's after "↻", whose report list then shows the
# report the first one saved. A second database made by the command with
# another password for the same user sets that password (said so); the
# first database's workstations are then refused with the program's own
# message until they have it. The server is restarted, then stopped and
# started again, under two running workstations (one with a form holding a
# keyed, unsaved row): they tell the break in Polish, the rows are saved
# once the server is back, and "↻" and every launcher work on. A save refused
# because the other workstation saved the report meanwhile has a way out:
# "↻" and the window's close ask, show the stored version and the rows keyed
# there, and "Koniec" ends the program. A server stopped while a save's commit
# is held on it is told as it ended (nothing stored), and the repeat is
# stored. A workstation
# reaching the server through a relay of the test's own that stops forwarding
# for 30 s shows the wait window, says after its wait (not after the cut) that
# the server was not reached, and works once the relay forwards again; one
# started while the server is stopped waits for it, and one whose server stays
# stopped stops with the program's message (the engine's words in its log).
# The command with --utworz refuses a new user without a password before
# creating anything. A new server database and a new local one hold
# the same units and pseudo-units. A rule's queries run on the server as the
# database's reader or not at all, however the reader is spoiled (dropped,
# a password of its own, an extra right, a role, everyone may write), and
# none changes a table or moves a generator. Then a database of the oldest version the
# upgrade knows is made on the server and brought up by a start
# (tests/dbupgrade/MigracjaSerweraTest.cpp). A server that cannot be started
# fails the test.
#
# Runs as root (the server runs as a user of its own). Uses build/
# (tools/test.sh builds it); keeps the server package's file in
# build/tests/serwer/pakiety.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD_DIR:-$root/build}
port=${ORVENA_TEST_FB_PORT:-3057}
zapisow=${ORVENA_TEST_ZAPISOW:-15}

blad() { echo "test-server: BŁĄD: $*" >&2; exit 1; }
. "$root/tools/serwer-firebird.sh"

[ "$(id -u)" -eq 0 ] || blad "test serwera wymaga uprawnień roota (serwer Firebird działa jako osobny użytkownik)"
for p in "$build/src/orvena-jb-baza" "$build/tests/serwer/stacja-robocza" "$build/tests/dbupgrade/test_migracja_serwera"; do
  [ -x "$p" ] || blad "brak $p (najpierw tools/build.sh -DORVENA_BUILD_TESTS=ON)"
done

losowe() { head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12; }
haslo=$(losowe)
# The workstations' database user (README "Serwer": orvena-jb-baza creates
# it), a name of this run's own: any name the administrator chooses works.
uzytkownik="ORVENA_$(head -c 6 /dev/urandom | od -An -tx1 | tr -d ' \n' | tr 'a-f' 'A-F')"
haslo_uzytkownika=$(losowe)
haslo_drugie=$(losowe)

# ---- a private folder; the server's own lock folder ----------------------------------------
prywatny=$(mktemp -d /tmp/orvena-test-serwera.XXXXXX)
# The server's user reaches its folders through it.
chmod 755 "$prywatny"
# The Firebird client library of the test's programs keeps its files there
# too, not in the machine's /tmp/firebird.
mkdir -p "$prywatny/blokady-klientow"
export FIREBIRD_LOCK="$prywatny/blokady-klientow"
pid=""
p1=""; p2=""
przekaznik=""; blokada=""
sprzatanie() {
  # The workstations and helpers still running (a way out in the middle), then the server.
  local p
  for p in $p1 $p2 $przekaznik $blokada; do
    # The SQL tool holding a lock ignores TERM.
    if [ "$p" = "$blokada" ]; then kill -KILL "$p" 2>/dev/null || true; fi
    kill -TERM "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  serwer_firebird_zatrzymaj
  rm -rf "$prywatny"
}
trap sprzatanie EXIT
# A signal ends the script through the same way out.
trap 'exit 130' INT
trap 'exit 143' TERM HUP
mkdir -p "$prywatny/stacja1" "$prywatny/stacja2"

# ---- the server, as installed: its port comes from its configuration -----------------------
# The server package's file is kept in the build folder for the next run.
serwer_firebird_uruchom "$prywatny" "$port" "$haslo" "$build/tests/serwer/pakiety"
echo "test-server: serwer Firebird działa (PID $pid, adres $adres, port $port)"

baza="$adres/$port:$prywatny/bazy/orvena-jb.fdb"

# ---- the database, created by the administrator's command ----------------------------------
# Its messages must be the program's own: no warning of the Qt library.
polecenie() {
  local log=$1; shift
  local zmienne=()
  while [ $# -gt 0 ] && [[ $1 == [A-Z]*=* ]]; do
    zmienne+=("$1")
    shift
  done
  if ! env "${zmienne[@]}" "$build/src/orvena-jb-baza" "$@" </dev/null >"$log" 2>&1; then
    cat "$log" >&2
    return 1
  fi
  if grep -q 'QSqlDatabasePrivate::\|QSqlQuery::' "$log"; then
    cat "$log" >&2
    blad "orvena-jb-baza wypisał ostrzeżenie biblioteki Qt"
  fi
}
polecenie "$prywatny/baza1.log" ISC_USER=SYSDBA ISC_PASSWORD="$haslo" ORVENA_HASLO="$haslo_uzytkownika" --utworz "$baza" "$uzytkownik" \
  || blad "orvena-jb-baza nie utworzył bazy $baza"
grep -q "Utworzono użytkownika $uzytkownik" "$prywatny/baza1.log" || { cat "$prywatny/baza1.log" >&2; blad "orvena-jb-baza nie utworzył użytkownika $uzytkownik"; }
# With it the user's reader, as which the workstations run the rule scripts' queries.
grep -q "Użytkownik ${uzytkownik}_ODCZYT serwera bazy danych" "$prywatny/baza1.log" \
  || { cat "$prywatny/baza1.log" >&2; blad "orvena-jb-baza nie utworzył użytkownika ${uzytkownik}_ODCZYT"; }
# A second run on the database that exists upgrades it (nothing to do), finds
# the user and renews its rights, and succeeds without the user's password,
# which it leaves as it is.
polecenie "$prywatny/baza1b.log" ISC_USER=SYSDBA ISC_PASSWORD="$haslo" "$baza" "$uzytkownik" \
  || blad "orvena-jb-baza nie uaktualnił istniejącej bazy $baza"
grep -q "hasło pozostało bez zmian" "$prywatny/baza1b.log" || { cat "$prywatny/baza1b.log" >&2; blad "orvena-jb-baza nie powiedział, że hasło zostało bez zmian"; }
# Without the password of a user it has to create, the command refuses.
if ISC_USER=SYSDBA ISC_PASSWORD="$haslo" "$build/src/orvena-jb-baza" "$baza" INNY </dev/null >"$prywatny/inny.log" 2>&1; then
  cat "$prywatny/inny.log" >&2
  blad "orvena-jb-baza utworzył użytkownika bez hasła"
fi
grep -q "Nie podano hasła użytkownika INNY" "$prywatny/inny.log" || { cat "$prywatny/inny.log" >&2; blad "orvena-jb-baza nie podał powodu odmowy"; }
# A wrong administrator's password, for the database that exists and for a
# new one: the refused login is told, naming ISC_USER and ISC_PASSWORD, and no
# database is created (nor tried).
for cel in "$baza" "$adres/$port:$prywatny/bazy/nowa.fdb"; do
  if ISC_USER=SYSDBA ISC_PASSWORD="zle-$haslo" "$build/src/orvena-jb-baza" --utworz "$cel" </dev/null >"$prywatny/zle.log" 2>&1; then
    cat "$prywatny/zle.log" >&2
    blad "orvena-jb-baza przyjął złe hasło administratora"
  fi
  for tekst in "nie przyjął logowania administratora SYSDBA" "ISC_USER" "ISC_PASSWORD"; do
    grep -qF "$tekst" "$prywatny/zle.log" || { cat "$prywatny/zle.log" >&2; blad "komunikat o złym haśle administratora bez: $tekst"; }
  done
  grep -q "utworzyć" "$prywatny/zle.log" && { cat "$prywatny/zle.log" >&2; blad "orvena-jb-baza próbował utworzyć bazę mimo odmowy logowania"; }
done
[ ! -e "$prywatny/bazy/nowa.fdb" ] || blad "orvena-jb-baza utworzył bazę mimo odmowy logowania"
echo "test-server: złe hasło administratora odrzucone z komunikatem programu:"
sed 's/^/  /' "$prywatny/zle.log"

# ---- the administrator's command: a database name that finds none, a server being started ----
# Without --utworz a name that finds no database creates none, and says so.
if ISC_USER=SYSDBA ISC_PASSWORD="$haslo" "$build/src/orvena-jb-baza" "$adres/$port:$prywatny/bazy/orvena_jb.fdb" "$uzytkownik" \
     </dev/null >"$prywatny/literowka.log" 2>&1; then
  cat "$prywatny/literowka.log" >&2
  blad "orvena-jb-baza przyjął nazwę bazy, której nie ma"
fi
grep -q "Nie znaleziono bazy danych" "$prywatny/literowka.log" || { cat "$prywatny/literowka.log" >&2; blad "orvena-jb-baza nie powiedział, że bazy nie ma"; }
[ ! -e "$prywatny/bazy/orvena_jb.fdb" ] || blad "orvena-jb-baza utworzył bazę bez --utworz"
# A database folder made by root (mkdir, not step 1's install -d): the
# server's user may not write it; the command names the folder with step 1's
# command and creates nothing.
mkdir -m 755 "$prywatny/bazy-roota"
if ISC_USER=SYSDBA ISC_PASSWORD="$haslo" "$build/src/orvena-jb-baza" --utworz "$adres/$port:$prywatny/bazy-roota/orvena-jb.fdb" "$uzytkownik" \
     </dev/null >"$prywatny/folder-roota.log" 2>&1; then
  cat "$prywatny/folder-roota.log" >&2
  blad "orvena-jb-baza utworzył bazę w folderze, do którego użytkownik serwera nie może pisać"
fi
grep -qF "install -d -o firebird -g firebird -m 0770 $prywatny/bazy-roota" "$prywatny/folder-roota.log" \
  || { cat "$prywatny/folder-roota.log" >&2; blad "orvena-jb-baza nie wskazał polecenia kroku 1, które tworzy folder baz danych"; }
[ -z "$(ls -A "$prywatny/bazy-roota")" ] || blad "orvena-jb-baza zostawił pliki w folderze, do którego użytkownik serwera nie może pisać"
# A server started a few seconds after the command: waited for, then the
# database upgraded as on a server that runs.
serwer_firebird_zatrzymaj
ISC_USER=SYSDBA ISC_PASSWORD="$haslo" "$build/src/orvena-jb-baza" "$baza" "$uzytkownik" </dev/null >"$prywatny/czekanie.log" 2>&1 &
polecenie_czeka=$!
sleep 3
serwer_firebird_ponownie
wynik_czekania=0
wait "$polecenie_czeka" || wynik_czekania=$?
[ "$wynik_czekania" -eq 0 ] || { cat "$prywatny/czekanie.log" >&2; blad "orvena-jb-baza nie doczekał się serwera uruchomionego po nim"; }
grep -q "nie odpowiada (nie działa albo dopiero się uruchamia)" "$prywatny/czekanie.log" \
  || { cat "$prywatny/czekanie.log" >&2; blad "orvena-jb-baza nie powiedział, że czeka na serwer"; }
echo "test-server: orvena-jb-baza doczekał się serwera uruchomionego po nim:"
sed 's/^/  /' "$prywatny/czekanie.log"

# ---- two workstations, an INI file each ---------------------------------------------------
# The data folder is the installation's shared one (the database records it);
# each workstation has its own temporary and buffer folders. An empty
# database names the local storage.
ustawienia_stacji() {
  local n=$1 dane=$2 gdb=$3 haslo_stacji=$4
  local d="$prywatny/stacja$n"
  mkdir -p "$d"
  chmod 700 "$d"
  printf '[WELMORA]\norvena-jb=%s\n' "$d/orvena-jb.ini" >"$d/welmora.ini"
  if [ -n "$gdb" ]; then
    printf '[configJB]\nPathData=%s\nPathTemp=%s\nPathBufor=%s\nGDBPath=%s\nUserInterbase=%s\nPasswordInterbase=%s\n' \
      "$dane" "$d/Temp" "$d/Bufor" "$gdb" "$uzytkownik" "$haslo_stacji" >"$d/orvena-jb.ini"
  else
    printf '[configJB]\nPathData=%s\nPathTemp=%s\nPathBufor=%s\n' "$dane" "$d/Temp" "$d/Bufor" >"$d/orvena-jb.ini"
  fi
  chmod 600 "$d/orvena-jb.ini"
}
mkdir -p "$prywatny/dane"
for n in 1 2; do
  ustawienia_stacji "$n" "$prywatny/dane" "$baza" "$haslo_uzytkownika"
done
stacja() {
  local n=$1; shift
  env HOME="$prywatny/stacja$n" ORVENA_WELMORA_INI="$prywatny/stacja$n/welmora.ini" XDG_CONFIG_HOME="$prywatny/stacja$n" \
    XDG_DATA_HOME="$prywatny/stacja$n" XDG_STATE_HOME="$prywatny/stacja$n" XDG_CACHE_HOME="$prywatny/stacja$n" \
    XDG_RUNTIME_DIR="$prywatny/stacja$n" QT_QPA_PLATFORM=offscreen \
    "$build/tests/serwer/stacja-robocza" "$@"
}

# Both workstations p1 and p2 waited for (their ends in w1 and w2), what
# they wrote (FOLDER/NAME.log and .out of each NAME) printed under TITLE.
czekaj_na_stacje() {
  local tytul=$1 folder=$2 n
  shift 2
  w1=0; w2=0
  wait "$p1" || w1=$?
  wait "$p2" || w2=$?
  p1=""; p2=""
  for n in "$@"; do
    echo "--- $tytul: $n"; cat "$folder/$n.log" "$folder/$n.out"
  done
}

stacja 1 instaluj >"$prywatny/instalacja.log" 2>&1 || { cat "$prywatny/instalacja.log" >&2; blad "pierwsze uruchomienie na serwerze nie powiodło się"; }
echo "test-server: pierwsze uruchomienie zakończone"

stacja 1 pracuj "$zapisow" >"$prywatny/wynik1" 2>"$prywatny/stacja1.log" &
p1=$!
stacja 2 pracuj "$zapisow" >"$prywatny/wynik2" 2>"$prywatny/stacja2.log" &
p2=$!
w1=0; w2=0
wait "$p1" || w1=$?
wait "$p2" || w2=$?
p1=""; p2=""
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
# ---- a unit added on one workstation, in the other's chooser after "↻" ---------------------
nowa="Przedszkole nr 7 $(losowe)"
rm -f "$prywatny/dodana"
stacja 2 czekaj "$nowa" "$prywatny/dodana" >"$prywatny/czekaj.out" 2>"$prywatny/czekaj.log" &
p2=$!
for _ in $(seq 1 3000); do
  grep -q '^gotowa$' "$prywatny/czekaj.out" 2>/dev/null && break
  kill -0 "$p2" 2>/dev/null || break
  sleep 0.1
done
grep -q '^gotowa$' "$prywatny/czekaj.out" || { cat "$prywatny/czekaj.log" >&2; blad "druga stacja nie otworzyła okna głównego"; }
w1=0
stacja 1 dodaj "$nowa" >"$prywatny/dodaj.out" 2>"$prywatny/dodaj.log" || w1=$?
touch "$prywatny/dodana"
w2=0
wait "$p2" || w2=$?
p2=""
for f in dodaj czekaj; do
  echo "--- $f"; cat "$prywatny/$f.log" "$prywatny/$f.out"
done
[ "$w1" -eq 0 ] && grep -q '^dodana=' "$prywatny/dodaj.out" || blad "jednostka dodana na stacji 1 nie jest do wyboru w jej oknie głównym"
grep -q '^widoczna$' "$prywatny/czekaj.out" || blad "jednostki dodanej na stacji 1 nie ma w wyborze stacji 2 po odświeżeniu"
echo "test-server: jednostka dodana na stacji 1 do wyboru na obu stacjach"
[ "$w2" -eq 0 ] && grep -q '^sprawozdanie widoczne$' "$prywatny/czekaj.out" \
  || blad "sprawozdanie zapisane na stacji 1 nie jest na liście sprawozdań stacji 2 po odświeżeniu"
echo "test-server: sprawozdanie zapisane na stacji 1 na liście sprawozdań stacji 2 po \"↻\""

# ---- a second database for the same user, with another password ----------------------------
baza2="$adres/$port:$prywatny/bazy/orvena-jb-2.fdb"
polecenie "$prywatny/baza2.log" ISC_USER=SYSDBA ISC_PASSWORD="$haslo" ORVENA_HASLO="$haslo_drugie" --utworz "$baza2" "$uzytkownik" \
  || blad "orvena-jb-baza nie utworzył drugiej bazy $baza2"
grep -q "ustawiono mu hasło podane w ORVENA_HASLO" "$prywatny/baza2.log" \
  || { cat "$prywatny/baza2.log" >&2; blad "orvena-jb-baza nie powiedział, że ustawił istniejącemu użytkownikowi nowe hasło"; }
# The first database's workstation with the former password: the program's own message.
if stacja 1 jednostki >"$prywatny/stare-haslo.out" 2>"$prywatny/stare-haslo.log"; then
  blad "stacja ze starym hasłem uruchomiła się"
fi
for tekst in "nie przyjął logowania użytkownika $uzytkownik" "UserInterbase" "PasswordInterbase" "orvena-jb-baza"; do
  grep -qF "$tekst" "$prywatny/stare-haslo.log" || { cat "$prywatny/stare-haslo.log" >&2; blad "komunikat o odmowie logowania bez: $tekst"; }
done
echo "test-server: stacja ze starym hasłem odrzucona z komunikatem programu:"
grep -A3 "nie przyjął logowania" "$prywatny/stare-haslo.log" | sed 's/^/  /'
ustawienia_stacji 1 "$prywatny/dane" "$baza" "$haslo_drugie"
stacja 1 sprawdz "$zapisane" >/dev/null || blad "pierwsza baza z nowym hasłem użytkownika jest niedostępna albo niespójna"

# ---- the server restarted and stopped under two running workstations ------------------------
# One workstation shows its main window, the other the budget unit's Rb-27S
# with a row keyed and not saved (tests/serwer/StacjaRobocza.cpp, "przerwa").
# The server is restarted: "↻" and "Zamknij" work, and each tells the break
# in Polish (the row saved); then stopped: "↻" says within its wait that the
# server is not reached, "Zamknij" that the report was not saved, the form
# keeping the row; then started again: that row is saved, and "↻" and every
# launcher work. Never a statement or the engine's words in a message.
ustawienia_stacji 2 "$prywatny/dane" "$baza" "$haslo_drugie"
przerwa="$prywatny/przerwa"
mkdir -p "$przerwa"
poczatek_przerwy=$SECONDS
# The main window works on the unit added above, the form on the budget
# unit's report; the print templates are the source tree's.
ORVENA_SOURCE_DIR="$root" stacja 1 przerwa okno "$przerwa" "$nowa" >"$przerwa/okno.out" 2>"$przerwa/okno.log" &
p1=$!
ORVENA_SOURCE_DIR="$root" stacja 2 przerwa formularz "$przerwa" >"$przerwa/formularz.out" 2>"$przerwa/formularz.log" &
p2=$!
# Both workstations have done step N.
przerwa_krok() {
  local krok=$1 _
  for _ in $(seq 1 6000); do
    if grep -qx "gotowa $krok" "$przerwa/okno.out" 2>/dev/null && grep -qx "gotowa $krok" "$przerwa/formularz.out" 2>/dev/null; then
      return 0
    fi
    kill -0 "$p1" 2>/dev/null && kill -0 "$p2" 2>/dev/null || break
    sleep 0.1
  done
  cat "$przerwa/okno.log" "$przerwa/formularz.log" >&2
  blad "stacje nie wykonały kroku $krok przerwy serwera"
}
przerwa_krok 0
serwer_firebird_zatrzymaj
serwer_firebird_ponownie
touch "$przerwa/krok1"
przerwa_krok 1
serwer_firebird_zatrzymaj
touch "$przerwa/krok2"
przerwa_krok 2
serwer_firebird_ponownie
touch "$przerwa/krok3"
czekaj_na_stacje "przerwa serwera" "$przerwa" okno formularz
[ "$w1" -eq 0 ] && grep -qx "okno działa" "$przerwa/okno.out" \
  || blad "okno główne nie przetrwało ponownego uruchomienia i zatrzymania serwera"
[ "$w2" -eq 0 ] && grep -qx "formularz zapisany" "$przerwa/formularz.out" \
  || blad "wiersz wpisany w formularzu nie przetrwał ponownego uruchomienia i zatrzymania serwera"
echo "test-server: stacje przetrwały ponowne uruchomienie i zatrzymanie serwera, wiersze zapisane ($((SECONDS - poczatek_przerwy)) s)"

# ---- the network to the server cut for 30 s under a running workstation -------------------
# The workstation reaches the server through a relay of the test's own
# (tools/przekaznik.py odciecie) that stops forwarding, as a pulled cable or a
# paused server leaves a connection: open, and silent. "↻" must show the
# wait window at once, say after the promised wait (10 s) that the server
# was not reached, well before the cut ends, and work once it is over.
odciecie="$prywatny/odciecie"
mkdir -p "$odciecie"
/usr/bin/python3 "$root/tools/przekaznik.py" odciecie "$adres" "$port" >"$odciecie/przekaznik.out" 2>"$odciecie/przekaznik.log" &
przekaznik=$!
for _ in $(seq 1 100); do
  grep -q '^port ' "$odciecie/przekaznik.out" 2>/dev/null && break
  sleep 0.1
done
port_przekaznika=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$odciecie/przekaznik.out")
[ -n "$port_przekaznika" ] || { kill "$przekaznik"; cat "$odciecie/przekaznik.log" >&2; blad "przekaźnik TCP nie wystartował"; }
ustawienia_stacji 5 "$prywatny/dane" "127.0.0.1/$port_przekaznika:$prywatny/bazy/orvena-jb.fdb" "$haslo_drugie"
ORVENA_SOURCE_DIR="$root" stacja 5 przerwa odciecie "$odciecie" >"$odciecie/stacja.out" 2>"$odciecie/stacja.log" &
p1=$!
odciecie_krok() {
  local krok=$1 _
  for _ in $(seq 1 6000); do
    grep -qx "gotowa $krok" "$odciecie/stacja.out" 2>/dev/null && return 0
    kill -0 "$p1" 2>/dev/null || break
    sleep 0.1
  done
  kill "$przekaznik" 2>/dev/null || true
  cat "$odciecie/stacja.log" >&2
  blad "stacja nie wykonała kroku $krok odcięcia sieci"
}
odciecie_krok 0
kill -USR1 "$przekaznik"
poczatek_odciecia=$SECONDS
touch "$odciecie/krok1"
odciecie_krok 1
# The answer came before the cut's end: the workstation waited its own wait.
[ $((SECONDS - poczatek_odciecia)) -lt 30 ] || { kill "$przekaznik"; blad "stacja czekała na odpowiedź przez całe odcięcie sieci"; }
sleep $((30 - (SECONDS - poczatek_odciecia)))
kill -USR2 "$przekaznik"
touch "$odciecie/krok2"
w1=0
wait "$p1" || w1=$?
p1=""
kill "$przekaznik" 2>/dev/null || true
wait "$przekaznik" 2>/dev/null || true
echo "--- odcięcie sieci"; cat "$odciecie/stacja.log" "$odciecie/stacja.out"
[ "$w1" -eq 0 ] && grep -qx "odciecie: okno działa" "$odciecie/stacja.out" || blad "stacja nie przetrwała odcięcia sieci"
ms_okna=$(sed -n 's/^okno czekania po \([0-9]*\) ms$/\1/p' "$odciecie/stacja.out")
ms_komunikatu=$(sed -n 's/^komunikat po \([0-9]*\) ms$/\1/p' "$odciecie/stacja.out")
[ -n "$ms_okna" ] && [ "$ms_okna" -ge 0 ] || blad "okno czekania nie pokazało się przy odciętej sieci"
# The promised wait was waited in full before the message.
[ "$ms_komunikatu" -ge 10000 ] || blad "komunikat po $ms_komunikatu ms, przed obiecanym czekaniem 10 s"
echo "test-server: odcięcie sieci: okno czekania po $ms_okna ms, komunikat po $ms_komunikatu ms, potem praca dalej"

# ---- a workstation started while the server is down ----------------------------------------
# Waited for as the administrator's command waits (half a minute, under the
# wait window): a server started a few seconds later lets it in; one that
# stays down is told in the program's words, what to check with them, and
# the engine's own words go to the exception log only.
serwer_firebird_zatrzymaj
stacja 1 jednostki >"$prywatny/start-bez-serwera.out" 2>"$prywatny/start-bez-serwera.log" &
p1=$!
sleep 3
serwer_firebird_ponownie
w1=0
wait "$p1" || w1=$?
p1=""
[ "$w1" -eq 0 ] && grep -q '^JBDOP ' "$prywatny/start-bez-serwera.out" \
  || { cat "$prywatny/start-bez-serwera.log" >&2; blad "stacja uruchomiona przed serwerem nie doczekała się go"; }
grep -q "okno czekania: Serwer bazy danych .* nie odpowiada" "$prywatny/start-bez-serwera.log" \
  || { cat "$prywatny/start-bez-serwera.log" >&2; blad "stacja uruchomiona przed serwerem nie pokazała okna czekania"; }
echo "test-server: stacja uruchomiona przed serwerem doczekała się go"
serwer_firebird_zatrzymaj
find "$prywatny/stacja1" -name except.log -delete
if stacja 1 jednostki >"$prywatny/bez-serwera.out" 2>"$prywatny/bez-serwera.log"; then
  serwer_firebird_ponownie
  blad "stacja uruchomiła się bez serwera"
fi
serwer_firebird_ponownie
for tekst in "nie działa albo jest nieosiągalny: przez 30 s" "Sprawdź, czy serwer działa" "GDBPath"; do
  grep -qF "$tekst" "$prywatny/bez-serwera.log" || { cat "$prywatny/bez-serwera.log" >&2; blad "komunikat o braku serwera bez: $tekst"; }
done
grep -q "Unable to complete\|network request\|Failed to establish" "$prywatny/bez-serwera.log" \
  && { cat "$prywatny/bez-serwera.log" >&2; blad "komunikat o braku serwera ze słowami silnika bazy danych"; }
dziennik=$(find "$prywatny/stacja1" -name except.log | head -n 1)
[ -n "$dziennik" ] && grep -q "Unable to complete network request" "$dziennik" \
  || blad "słowa silnika bazy danych o braku serwera nie trafiły do dziennika wyjątków"
echo "test-server: stacja bez serwera zatrzymana z komunikatem programu:"
grep -A2 "nieosiągalny" "$prywatny/bez-serwera.log" | head -n 3 | sed 's/^/  /'

# ---- the database command with --utworz, no ORVENA_HASLO and no terminal --------------------
# A user the server has not got needs its password: refused before the
# database is created.
if ISC_USER=SYSDBA ISC_PASSWORD="$haslo" "$build/src/orvena-jb-baza" --utworz "$adres/$port:$prywatny/bazy/bez-hasla.fdb" NOWY \
     </dev/null >"$prywatny/bez-hasla.log" 2>&1; then
  cat "$prywatny/bez-hasla.log" >&2
  blad "orvena-jb-baza utworzył bazę bez hasła nowego użytkownika"
fi
grep -q "Nie podano hasła użytkownika NOWY" "$prywatny/bez-hasla.log" || { cat "$prywatny/bez-hasla.log" >&2; blad "orvena-jb-baza nie podał powodu odmowy"; }
[ ! -e "$prywatny/bazy/bez-hasla.fdb" ] || blad "orvena-jb-baza utworzył bazę, choć odmówił"
# A user the server has already keeps its password: no password is needed.
polecenie "$prywatny/bez-hasla-jest.log" ISC_USER=SYSDBA ISC_PASSWORD="$haslo" --utworz "$adres/$port:$prywatny/bazy/bez-hasla.fdb" \
  "$uzytkownik" || blad "orvena-jb-baza nie utworzył bazy dla istniejącego użytkownika bez ORVENA_HASLO"
grep -q "hasło pozostało bez zmian" "$prywatny/bez-hasla-jest.log" \
  || { cat "$prywatny/bez-hasla-jest.log" >&2; blad "orvena-jb-baza zmienił hasło istniejącego użytkownika"; }
echo "test-server: --utworz bez hasła nowego użytkownika odrzucone przed utworzeniem bazy, dla istniejącego przyjęte"

# ---- a save refused over another workstation's save: the form's way out ---------------------
# Two workstations on the budget unit's Rb-27S (tests/serwer/StacjaRobocza.cpp,
# "odmowa"): the first keeps its form open with a row keyed while the second
# saves the report; the first one's "↻" is refused, asks, shows the stored
# version and lists its row; after the second one's next save its window's
# close does the same and closes the form; "Koniec" then ends the program.
odmowa="$prywatny/odmowa"
mkdir -p "$odmowa"
czekaj_na_wiersz() {
  local plik=$1 wiersz=$2 proces=$3 _
  for _ in $(seq 1 6000); do
    grep -qx "$wiersz" "$plik" 2>/dev/null && return 0
    kill -0 "$proces" 2>/dev/null || break
    sleep 0.1
  done
  cat "$(dirname "$plik")"/*.log "$(dirname "$plik")"/*.out >&2 2>/dev/null
  blad "stacja nie wykonała kroku \"$wiersz\" ($plik)"
}
ORVENA_SOURCE_DIR="$root" stacja 1 odmowa pierwsza "$odmowa" >"$odmowa/pierwsza.out" 2>"$odmowa/pierwsza.log" &
p1=$!
czekaj_na_wiersz "$odmowa/pierwsza.out" "gotowa 0" "$p1"
ORVENA_SOURCE_DIR="$root" stacja 2 odmowa druga "$odmowa" >"$odmowa/druga.out" 2>"$odmowa/druga.log" &
p2=$!
touch "$odmowa/druga1"
czekaj_na_wiersz "$odmowa/druga.out" "gotowa 1" "$p2"
touch "$odmowa/krok1"
czekaj_na_wiersz "$odmowa/pierwsza.out" "gotowa 1" "$p1"
touch "$odmowa/druga2"
czekaj_na_wiersz "$odmowa/druga.out" "gotowa 2" "$p2"
touch "$odmowa/krok2"
czekaj_na_stacje "odmowa zapisu" "$odmowa" pierwsza druga
[ "$w1" -eq 0 ] && grep -qx "odmowa obsłużona" "$odmowa/pierwsza.out" \
  || blad "odmowa zapisu nie dała wyjścia z formularza (\"↻\", zamknięcie okna, \"Koniec\")"
[ "$w2" -eq 0 ] || blad "druga stacja nie zapisała sprawozdania"
echo "test-server: odmowa zapisu: \"↻\" pokazał wersję zapisaną, zamknięcie okna zapytało, wiersze tej stacji pokazane, \"Koniec\" zakończył program"

# ---- a server stopped inside a commit: the outcome told as it ended ---------------------------
# The workstation's save is held in its commit: a commit trigger of the
# test's own waits for a row another session keeps locked (only for a
# transaction that wrote a report version's row). The server is stopped
# there and started again: the workstation finds on the connection opened
# anew that the save was not stored, says so, keeps the row, and its repeat
# is stored, refused by nobody.
fb_sql() {
  isql-fb -q -user SYSDBA -password "$haslo" "$baza"
}
fb_sql >"$prywatny/wstrzymanie.log" 2>&1 <<'SQL' || { cat "$prywatny/wstrzymanie.log" >&2; blad "nie utworzono wyzwalacza wstrzymującego zatwierdzenie"; }
CREATE TABLE TEST_WSTRZYMANIE (N INTEGER);
CREATE SEQUENCE TEST_WSTRZYMANIE_WEJSCIA;
COMMIT;
INSERT INTO TEST_WSTRZYMANIE VALUES (0);
GRANT SELECT, UPDATE ON TEST_WSTRZYMANIE TO PUBLIC;
GRANT USAGE ON SEQUENCE TEST_WSTRZYMANIE_WEJSCIA TO PUBLIC;
COMMIT;
SET TERM ^;
CREATE TRIGGER TEST_WSTRZYMANIE_ZATW ON TRANSACTION COMMIT AS
  DECLARE WEJSCIE BIGINT;
BEGIN
  -- The test's own connections (SYSDBA) pass: their commits must not read
  -- the report table while a save is held there.
  IF (CURRENT_USER <> 'SYSDBA') THEN
    IF (EXISTS (SELECT 1 FROM JBSPRAWOZD WHERE RDB$RECORD_VERSION = CURRENT_TRANSACTION)) THEN
    BEGIN
      -- The save entered its commit: a sequence is outside transactions,
      -- every connection sees the step at once.
      WEJSCIE = GEN_ID(TEST_WSTRZYMANIE_WEJSCIA, 1);
      UPDATE TEST_WSTRZYMANIE SET N = N + 1;
    END
END^
SET TERM ;^
COMMIT;
SQL
# The workstation p2's save waits in its commit, in the trigger: the
# trigger steps a sequence on entering, read here on a connection of the
# test's own against its value before the save (the repeat after a held save
# enters the trigger again). (The server's monitoring tables cannot tell it:
# their query waits for the waiting attachment.) A save that ends or a
# workstation that stops first, or no entry within 120 s, fails the test; a
# read is cut after 10 s.
wejscia_zatwierdzenia() {
  echo "SELECT 'WEJSCIA', GEN_ID(TEST_WSTRZYMANIE_WEJSCIA, 0) FROM RDB\$DATABASE;" \
    | timeout -s KILL 10 isql-fb -q -user SYSDBA -password "$haslo" "$baza" 2>/dev/null | awk '$1 == "WEJSCIA" { print $2 }' || true
}
czekaj_na_wstrzymanie() {
  local przed=$1 poczatek=$SECONDS n
  while :; do
    kill -0 "$p2" 2>/dev/null && ! grep -qx "gotowa 1" "$zatw/stacja.out" \
      || { cat "$zatw/stacja.log" "$zatw/stacja.out" >&2; blad "zapis stacji skończył się, zanim zatrzymał się w zatwierdzeniu"; }
    n=$(wejscia_zatwierdzenia)
    [ "${n:-0}" -gt "$przed" ] && break
    [ $((SECONDS - poczatek)) -lt 120 ] \
      || { cat "$zatw/stacja.log" >&2; blad "zapis stacji nie doszedł do zatwierdzenia w ciągu 120 s"; }
    sleep 0.1
  done
  echo "test-server: zapis stacji wstrzymany w zatwierdzeniu (po $((SECONDS - poczatek)) s)"
}
zatw="$prywatny/zatwierdzenie"
mkdir -p "$zatw"
mkfifo "$zatw/blokada"
# The row locked, kept so until the server goes.
isql-fb -q -user SYSDBA -password "$haslo" "$baza" <"$zatw/blokada" >"$zatw/blokada.log" 2>&1 &
blokada=$!
exec 7>"$zatw/blokada"
echo "SET TRANSACTION WAIT; UPDATE TEST_WSTRZYMANIE SET N = N + 1;" >&7
wejscia_przed=$(wejscia_zatwierdzenia)
[ -n "$wejscia_przed" ] || blad "nie odczytano licznika wejść do zatwierdzenia"
ORVENA_SOURCE_DIR="$root" stacja 2 zatwierdzenie "$zatw" >"$zatw/stacja.out" 2>"$zatw/stacja.log" &
p2=$!
czekaj_na_wiersz "$zatw/stacja.out" "gotowa 0" "$p2"
czekaj_na_wstrzymanie "$wejscia_przed"
serwer_firebird_zatrzymaj
serwer_firebird_ponownie
# The lock's SQL tool, whose server went, is not waited for.
exec 7>&-
kill -KILL "$blokada" 2>/dev/null || true
wait "$blokada" 2>/dev/null || true
w2=0
wait "$p2" || w2=$?
p2=""
echo "--- zapis przerwany w chwili zatwierdzania"; cat "$zatw/stacja.log" "$zatw/stacja.out"
[ "$w2" -eq 0 ] && grep -qx "zatwierdzenie powiedziane" "$zatw/stacja.out" \
  || blad "zapis przerwany w chwili zatwierdzania nie został powiedziany tak, jak się skończył"
echo "test-server: serwer zatrzymany w chwili zatwierdzania zapisu: powiedziano, że zapis nie doszedł do skutku, ponowny zapis przyjęty"

# The same held commit, reached through a relay (a workstation of its own):
# the relay stops passing the server's answers on, the lock is released and
# the server commits the save, then the relay cuts the workstation's
# connection. The workstation, connected anew, finds the save stored and
# says so, and its next save is refused by nobody.
/usr/bin/python3 "$root/tools/przekaznik.py" zerwanie "$adres" "$port" "$adres" >"$zatw/przekaznik.port" 2>"$zatw/przekaznik.log" &
przekaznik=$!
for _ in $(seq 1 100); do [ -s "$zatw/przekaznik.port" ] && break; sleep 0.1; done
port_przekaznika=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$zatw/przekaznik.port")
[ -n "$port_przekaznika" ] || blad "przekaźnik nie podał portu"
ustawienia_stacji 5 "$prywatny/dane" "$adres/$port_przekaznika:$prywatny/bazy/orvena-jb.fdb" "$haslo_drugie"
rm -f "$zatw/blokada" "$zatw"/stacja.*
mkfifo "$zatw/blokada"
isql-fb -q -user SYSDBA -password "$haslo" "$baza" <"$zatw/blokada" >"$zatw/blokada.log" 2>&1 &
blokada=$!
exec 7>"$zatw/blokada"
echo "SET TRANSACTION WAIT; UPDATE TEST_WSTRZYMANIE SET N = N + 1;" >&7
wejscia_przed=$(wejscia_zatwierdzenia)
[ -n "$wejscia_przed" ] || blad "nie odczytano licznika wejść do zatwierdzenia"
ORVENA_SOURCE_DIR="$root" stacja 5 zatwierdzenie "$zatw" doszedl >"$zatw/stacja.out" 2>"$zatw/stacja.log" &
p2=$!
czekaj_na_wiersz "$zatw/stacja.out" "gotowa 0" "$p2"
czekaj_na_wstrzymanie "$wejscia_przed"
# The lock released once the relay drops the server's answers (it says so).
kill -USR1 "$przekaznik"
for _ in $(seq 1 300); do grep -qx "wykonano 1" "$zatw/przekaznik.port" && break; sleep 0.1; done
grep -qx "wykonano 1" "$zatw/przekaznik.port" || blad "przekaźnik nie wstrzymał odpowiedzi serwera w ciągu 30 s"
echo "ROLLBACK;" >&7
zapisany=""
for _ in $(seq 1 200); do
  n=$(echo "SELECT 'ZAPISANY', COUNT(*) FROM JBD2 WHERE PAR = '098';" | fb_sql 2>/dev/null | awk '$1 == "ZAPISANY" { print $2 }' || true)
  if [ "${n:-0}" -gt 0 ]; then zapisany=1; break; fi
  sleep 0.1
done
[ -n "$zapisany" ] || { cat "$zatw/stacja.log" >&2; blad "serwer nie zatwierdził wstrzymanego zapisu"; }
kill -USR2 "$przekaznik"
exec 7>&-
wait "$blokada" 2>/dev/null || true
w2=0
wait "$p2" || w2=$?
p2=""
kill "$przekaznik" 2>/dev/null || true
wait "$przekaznik" 2>/dev/null || true
przekaznik=""; blokada=""
echo "--- zapis zatwierdzony po zerwaniu połączenia"; cat "$zatw/stacja.log" "$zatw/stacja.out"
[ "$w2" -eq 0 ] && grep -qx "zatwierdzenie powiedziane" "$zatw/stacja.out" \
  || blad "zapis zatwierdzony przez serwer po zerwaniu połączenia nie został powiedziany jako zapisany"
fb_sql >>"$prywatny/wstrzymanie.log" 2>&1 <<'SQL' || { cat "$prywatny/wstrzymanie.log" >&2; blad "nie usunięto wyzwalacza wstrzymującego zatwierdzenie"; }
DROP TRIGGER TEST_WSTRZYMANIE_ZATW;
DROP TABLE TEST_WSTRZYMANIE;
DROP SEQUENCE TEST_WSTRZYMANIE_WEJSCIA;
COMMIT;
SQL
echo "test-server: zapis zatwierdzony przez serwer po zerwaniu połączenia powiedziany jako zapisany, następny zapis przyjęty"

# ---- a new server database and a new local database hold the same units ---------------------
ustawienia_stacji 3 "$prywatny/dane2" "$baza2" "$haslo_drugie"
ustawienia_stacji 4 "$prywatny/stacja4/dane" "" ""
for n in 3 4; do
  stacja "$n" instaluj >"$prywatny/instalacja$n.log" 2>&1 || { cat "$prywatny/instalacja$n.log" >&2; blad "pierwsze uruchomienie stacji $n nie powiodło się"; }
  stacja "$n" jednostki >"$prywatny/jednostki$n" 2>"$prywatny/jednostki$n.log" || { cat "$prywatny/jednostki$n.log" >&2; blad "stacja $n nie podała jednostek"; }
done
grep -q '^JBDOP 90002|' "$prywatny/jednostki3" || { cat "$prywatny/jednostki3" >&2; blad "nowa baza serwera nie ma jednostek pozornych"; }
diff -u "$prywatny/jednostki3" "$prywatny/jednostki4" >&2 || blad "nowa baza serwera i nowa baza lokalna mają różne jednostki"
echo "test-server: nowa baza serwera i nowa baza lokalna mają te same jednostki i jednostki pozorne"

# ---- a rule's queries: as the database's reader, or not run at all ---------------------------
# A database and a reader made for the test on this server; the reader
# dropped, given a password of its own, an extra right and a role, and
# everyone given a right to write: each rule query text of a hostile table
# runs as the reader or is not run, said why with orvena-jb-baza, and no
# table or generator changes (tests/platform/db/PolaczenieDoOdczytuTest.cpp).
# The test program is the word before the filter (ctest runs it through the
# launcher of its temporary folder, tools/dom_testow.py).
program_odczytu=$(cd "$build" && ctest -N -V -R '^test_db_statement\.firebird$' 2>/dev/null \
  | sed -n 's/^[0-9]*: Test command: \(.* \)\{0,1\}"\{0,1\}\([^ "]*\)"\{0,1\} "--gtest_filter=.*WrogieTekstyNaSerwerze.*/\2/p' \
  | head -1)
[ -n "$program_odczytu" ] && [ -x "$program_odczytu" ] || blad "brak programu testu test_db_statement"
mkdir -m 700 "$prywatny/odczyt"
poczatek_odczytu=$SECONDS
HOME="$prywatny/odczyt" XDG_RUNTIME_DIR="$prywatny/odczyt" ORVENA_TEST_ENGINE=firebird \
  ORVENA_TEST_FB_FOLDER="$adres/$port:$prywatny/bazy" ISC_USER=SYSDBA ISC_PASSWORD="$haslo" \
  "$program_odczytu" --gtest_filter='WrogieTekstyNaSerwerze.*' >"$prywatny/odczyt.log" 2>&1 \
  && grep -q '^\[  PASSED  \] 1 test' "$prywatny/odczyt.log" && ! grep -q '^\[  SKIPPED \]' "$prywatny/odczyt.log" \
  || { cat "$prywatny/odczyt.log" >&2; blad "zapytania reguł na serwerze nie zostały wykonane jako użytkownik do odczytu ani odrzucone"; }
echo "test-server: zapytania reguł wykonane tylko jako użytkownik do odczytu albo wcale ($((SECONDS - poczatek_odczytu)) s)"

# A database of the oldest version the upgrade knows, made on this server and
# brought up by a workstation's start through it, and another by one run of
# the administrator's command.
mkdir -m 700 "$prywatny/migracja"
HOME="$prywatny/migracja" XDG_CONFIG_HOME="$prywatny/migracja" XDG_DATA_HOME="$prywatny/migracja" \
  XDG_STATE_HOME="$prywatny/migracja" XDG_CACHE_HOME="$prywatny/migracja" \
  ORVENA_TEST_FB_FOLDER="$adres/$port:$prywatny/bazy" ISC_USER=SYSDBA ISC_PASSWORD="$haslo" XDG_RUNTIME_DIR="$prywatny/migracja" \
  ORVENA_PROGRAM_BAZA="$build/src/orvena-jb-baza" ORVENA_TEST_UZYTKOWNIK="$uzytkownik" \
  QT_QPA_PLATFORM=offscreen "$build/tests/dbupgrade/test_migracja_serwera" >"$prywatny/migracja.log" 2>&1 \
  && grep -q '^\[  PASSED  \] 2 tests' "$prywatny/migracja.log" && ! grep -q '^\[  SKIPPED \]' "$prywatny/migracja.log" \
  || { grep -v numRowsAffected "$prywatny/migracja.log" >&2; blad "baza najstarszej wersji nie została uaktualniona przez serwer"; }
echo "test-server: baza najstarszej wersji uaktualniona przez serwer"

# A server that cannot complete a login at all (its users' database out of
# its reach: the server's "Error occurred during login"): the administrator's
# command waits a few seconds, as for a server just started, then tells the
# refused login with its hint and creates nothing.
serwer_firebird_zatrzymaj
mv "$prywatny/korzen/security3.fdb" "$prywatny/korzen/security3-odlozona.fdb"
serwer_firebird_ponownie
if ISC_USER=SYSDBA ISC_PASSWORD="$haslo" "$build/src/orvena-jb-baza" --utworz "$adres/$port:$prywatny/bazy/bez-logowania.fdb" \
     </dev/null >"$prywatny/bez-logowania.log" 2>&1; then
  cat "$prywatny/bez-logowania.log" >&2
  blad "orvena-jb-baza utworzył bazę na serwerze, który nie sprawdza logowania"
fi
for tekst in "nie przyjmuje jeszcze logowania" "nie przyjął logowania administratora SYSDBA" "dziennik serwera" "ISC_PASSWORD" \
             "Error occurred during login"; do
  grep -qF "$tekst" "$prywatny/bez-logowania.log" \
    || { cat "$prywatny/bez-logowania.log" >&2; blad "komunikat o nieudanym logowaniu bez: $tekst"; }
done
grep -q "utworzyć" "$prywatny/bez-logowania.log" && { cat "$prywatny/bez-logowania.log" >&2; blad "orvena-jb-baza próbował utworzyć bazę mimo nieudanego logowania"; }
[ ! -e "$prywatny/bazy/bez-logowania.fdb" ] || blad "orvena-jb-baza utworzył bazę mimo nieudanego logowania"
echo "test-server: logowanie, którego serwer nie sprawdził, zgłoszone ze wskazówką:"
sed 's/^/  /' "$prywatny/bez-logowania.log"
# A workstation of the first database meets the same server: the program's own message.
if stacja 1 jednostki >"$prywatny/bez-logowania-stacji.out" 2>"$prywatny/bez-logowania-stacji.log"; then
  blad "stacja uruchomiła się na serwerze, który nie sprawdza logowania"
fi
for tekst in "nie przyjął logowania użytkownika $uzytkownik" "serwer nie sprawdził" "UserInterbase" "Error occurred during login"; do
  grep -qF "$tekst" "$prywatny/bez-logowania-stacji.log" \
    || { cat "$prywatny/bez-logowania-stacji.log" >&2; blad "komunikat stacji o nieudanym logowaniu bez: $tekst"; }
done
echo "test-server: stacja na tym serwerze zatrzymana z komunikatem programu:"
grep -A3 "nie przyjął logowania" "$prywatny/bez-logowania-stacji.log" | sed 's/^/  /'
echo "test-server: OK ($zapisane zapisów zachowanych, pozostałe odrzucone z komunikatem)"
