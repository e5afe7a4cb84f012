#!/usr/bin/env bash
# README "Serwer" as an administrator follows it on this machine after the
# other tests (tools/test.sh runs it after tools/test-server.sh): step 1
# installs the distribution's Firebird server with the SYSDBA password chosen
# and starts it, step 2 creates the database and its user with
# orvena-jb-baza, and a workstation with the INI file of step 3 makes its
# first start on that database and lists its units; then step 1's commands
# for a server installed before set a new SYSDBA password, which step 2's
# command must log in with (and the former one no longer). The commands are read
# from README's text (the code blocks of those steps), so that the test runs
# what README says; only what an administrator chooses is put in: the
# passwords (random), the server's name ("localhost" on the server itself),
# the database folder and the workstation's folders (folders of the test's
# own), the build folder.
#
# The steps change the machine (a package installed, the system's server
# configured and started on its port 3050): the test runs only where the
# server package is not installed yet (a fresh machine, as CI's), and undoes
# everything at the end: the server stopped, the packages the steps installed
# purged (their debconf answers with them), the system user they made
# removed, firebird.conf as it was, its folders removed (the engine's lock
# folder, when it was there before, given back its owner, mode and entries). Where the server is
# installed already, or something listens on port 3050, it says why and ends
# with 77 (skipped); but with "--pakiet-przed nie" (tools/test.sh: the
# package was not installed before its stages) a package found installed is
# an earlier stage's doing: the steps run on it as README says them (and fail
# where README's step 1 cannot set the password on a server installed
# before), and it is purged at the end as theirs.
#
# Runs as root. Uses build/ (BUILD_DIR; tools/test.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD_DIR:-$root/build}

blad() { echo "test-kroki-serwera: BŁĄD: $*" >&2; exit 1; }
pominiety() { echo "test-kroki-serwera: POMINIĘTY: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || blad "kroki README instalują serwer: test wymaga uprawnień roota"
for p in "$build/src/orvena-jb-baza" "$build/tests/serwer/stacja-robocza"; do
  [ -x "$p" ] || blad "brak $p (najpierw tools/build.sh -DORVENA_BUILD_TESTS=ON)"
done
pakiet_przed=""
[ "${1:-}" = "--pakiet-przed" ] && pakiet_przed=${2:-}
# The server package installed by an earlier stage of the tests: the steps'
# own to undo.
pakiet_etapu=0
if dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
  [ "$pakiet_przed" = "nie" ] \
    || pominiety "serwer Firebird (firebird3.0-server) jest już zainstalowany na tym komputerze; kroki README sprawdza się na komputerze bez niego"
  echo "test-kroki-serwera: UWAGA: pakiet firebird3.0-server zainstalował wcześniejszy etap testów; kroki README idą na nim"
  pakiet_etapu=1
  if [ -x /etc/init.d/firebird3.0 ]; then /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true; fi
fi
if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
  pominiety "port 3050 serwera z README jest zajęty przez inny program"
fi

# ---- what the steps change, to undo it ---------------------------------------------------------
pakiety_przed=$(dpkg-query -W -f='${Package} ${Status}\n' 2>/dev/null | awk '$4 == "installed" { print $1 }' | sort)
uzytkownik_przed=0
grupa_przed=0
if [ "$pakiet_etapu" -eq 0 ]; then
  id firebird >/dev/null 2>&1 && uzytkownik_przed=1
  getent group firebird >/dev/null && grupa_przed=1
fi
konf=/etc/firebird/3.0/firebird.conf
konf_kopia=$(mktemp)
[ -f "$konf" ] && cp -p "$konf" "$konf_kopia"
foldery_przed=""
for f in /srv /var/lib/firebird /var/log/firebird /run/firebird3.0 /var/run/firebird3.0 /tmp/firebird; do
  # The package's own folders are the earlier stage's when it installed the package.
  case "$f" in /var/lib/firebird | /run/firebird3.0 | /var/run/firebird3.0) [ "$pakiet_etapu" -eq 1 ] && continue ;; esac
  [ -e "$f" ] && foldery_przed="$foldery_przed $f"
done
# The engine's lock folder may be another program's (an embedded engine's):
# the package gives it to its server's user; its owner, mode and entries are
# given back as they were. The engine's empty lock files (fb_init...), which
# the server takes over and the README's removal then removes as the
# server's, are made again as they were.
blokady_przed=""
blokady_wpisy=""
blokady_wlasciciele=""
blokady_puste=""
if [ -d /tmp/firebird ]; then
  blokady_przed=$(stat -c '%u:%g %a' /tmp/firebird)
  blokady_wpisy=$(cd /tmp/firebird && find . -mindepth 1 -maxdepth 1 -printf '%f\n' 2>/dev/null || true)
  blokady_wlasciciele=$(cd /tmp/firebird && find . -mindepth 1 -maxdepth 1 -printf '%U:%G %m %f\n' 2>/dev/null || true)
  blokady_puste=$(cd /tmp/firebird && find . -mindepth 1 -maxdepth 1 -type f -empty -printf '%f\n' 2>/dev/null || true)
fi
mkdir -p /srv
dzienniki_przed=$(ls -A /var/log/firebird 2>/dev/null || true)
# The server's postinst gives the log folder (of firebird3.0-server-core) to its user.
dziennik_wlasciciel=$(stat -c '%u:%g %a' /var/log/firebird 2>/dev/null || true)
[ "$pakiet_etapu" -eq 1 ] && [ -n "$dziennik_wlasciciel" ] && dziennik_wlasciciel="0:0 755"
systemd=0
[ -d /run/systemd/system ] && systemd=1
kroki=""
srv=""
przywroc() {
  local kod=$?
  echo "test-kroki-serwera: przywracam stan komputera"
  if [ -x /etc/init.d/firebird3.0 ]; then
    if [ "$systemd" -eq 1 ]; then
      systemctl disable --now firebird3.0 >/dev/null 2>&1 || true
    else
      /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
    fi
  fi
  local nowe
  nowe=$(comm -13 <(echo "$pakiety_przed") <(dpkg-query -W -f='${Package} ${Status}\n' 2>/dev/null | awk '$4 == "installed" { print $1 }' | sort))
  [ "$pakiet_etapu" -eq 1 ] && nowe="$nowe firebird3.0-server"
  if [ -n "$nowe" ]; then
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $nowe >/dev/null 2>&1 \
      || echo "test-kroki-serwera: UWAGA: nie udało się usunąć pakietów: $nowe" >&2
  fi
  [ "$uzytkownik_przed" -eq 0 ] && id firebird >/dev/null 2>&1 && userdel firebird 2>/dev/null || true
  [ "$grupa_przed" -eq 0 ] && getent group firebird >/dev/null && groupdel firebird 2>/dev/null || true
  [ -s "$konf_kopia" ] && cp -p "$konf_kopia" "$konf"
  rm -f "$konf_kopia"
  local f n
  for f in /var/lib/firebird /run/firebird3.0 /var/run/firebird3.0 /tmp/firebird; do
    case " $foldery_przed " in *" $f "*) ;; *) rm -rf "$f" ;; esac
  done
  if [ -n "$blokady_przed" ]; then
    mkdir -p /tmp/firebird
    for n in $blokady_puste; do
      [ -e "/tmp/firebird/$n" ] || : >"/tmp/firebird/$n"
    done
    for n in $(ls -A /tmp/firebird 2>/dev/null); do
      grep -qxF "$n" <<<"$blokady_wpisy" || rm -rf "/tmp/firebird/$n"
    done
    chown "${blokady_przed% *}" /tmp/firebird
    chmod "${blokady_przed#* }" /tmp/firebird
    local wlasciciel tryb nazwa
    while read -r wlasciciel tryb nazwa; do
      [ -n "$nazwa" ] && [ -e "/tmp/firebird/$nazwa" ] || continue
      chown -h "$wlasciciel" "/tmp/firebird/$nazwa" && chmod "$tryb" "/tmp/firebird/$nazwa"
    done <<<"$blokady_wlasciciele"
  fi
  for n in $(ls -A /var/log/firebird 2>/dev/null); do
    grep -qxF "$n" <<<"$dzienniki_przed" || rm -rf "/var/log/firebird/$n"
  done
  if [ -n "$dziennik_wlasciciel" ] && [ -d /var/log/firebird ]; then
    chown "${dziennik_wlasciciel% *}" /var/log/firebird
    chmod "${dziennik_wlasciciel#* }" /var/log/firebird
  fi
  case " $foldery_przed " in *" /var/log/firebird "*) ;; *) rm -rf /var/log/firebird ;; esac
  [ -n "$srv" ] && rm -rf "$srv"
  case " $foldery_przed " in *" /srv "*) ;; *) rmdir /srv 2>/dev/null || true ;; esac
  [ -n "$kroki" ] && rm -rf "$kroki"
  exit "$kod"
}
trap przywroc EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# ---- the steps' commands, from README's text ------------------------------------------------
# The code blocks (indented under the step) of steps 1 to 3 of "## Serwer",
# each block a file kN_M (step N, block M).
kroki=$(mktemp -d /tmp/orvena-kroki-serwera.XXXXXX)
python3 - "$root/README.md" "$kroki" <<'PY'
import os, re, sys
tekst = open(sys.argv[1], encoding="utf-8").read()
serwer = tekst.split("\n## Serwer\n", 1)[1].split("\n## ", 1)[0]
krok, bloki, blok = 0, {}, None
for linia in serwer.split("\n") + [""]:
    m = re.match(r"^(\d+)\. \*\*", linia)
    if m:
        krok = int(m.group(1))
    if krok and linia.startswith("       ") and linia.strip():
        if blok is None:
            blok = []
            bloki.setdefault(krok, []).append(blok)
        blok.append(linia[7:])
    elif linia.strip() or not (blok and krok):
        blok = None
for k, lista in bloki.items():
    for i, b in enumerate(lista, 1):
        with open(os.path.join(sys.argv[2], f"k{k}_{i}"), "w", encoding="utf-8") as f:
            f.write("\n".join(b).rstrip("\n") + "\n")
PY

haslo_sysdba=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 14)
haslo_stacji=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 14)
# The database folder of README, /srv/orvena, is the administrator's choice: one of the test's own.
srv=$(mktemp -d /srv/orvena-kroki.XXXXXX)
chmod 755 "$srv"
stacja="$kroki/stacja"
wstaw() {
  sed -e "s|hasło-administratora|$haslo_sysdba|g" -e "s|hasło-stacji-roboczych|$haslo_stacji|g" \
      -e "s|serwer:/|localhost:/|g" -e "s|/srv/orvena|$srv/orvena|g" -e "s|build/src/orvena-jb-baza|$build/src/orvena-jb-baza|g" \
      -e "s|/mnt/orvena|$stacja/dane|g" -e "s|/home/jan/.local/share/Orvena/orvena-jb|$stacja|g" "$1"
}
blok() {
  local f
  f=$(grep -l -- "$1" "$kroki"/k"$2"_* 2>/dev/null | head -n 1)
  [ -n "$f" ] || blad "README, krok $2 w rozdziale \"Serwer\": brak polecenia \"$1\""
  echo "$f"
}
instalacja=$(blok "debconf-set-selections" 1)
konfiguracja=$(blok "RemoteBindAddress" 1)
bez_systemd=$(blok "service firebird3.0" 1)
folder=$(blok "install -d" 1)
baza=$(blok "orvena-jb-baza" 2)
uaktualnienie=$(blok "orvena-jb-baza serwer:" 2)
usuniecie=$(blok "deluser --system firebird" 1)
ini=$(blok "GDBPath" 3)

# Step 1 starts the server with systemctl where systemd runs, else with the
# package's start script (README says which).
{
  echo "set -euo pipefail"
  wstaw "$instalacja"
  if [ "$systemd" -eq 1 ]; then
    wstaw "$konfiguracja"
  else
    wstaw "$konfiguracja" | grep -v '^systemctl '
    wstaw "$bez_systemd"
  fi
  wstaw "$folder"
  wstaw "$baza"
} >"$kroki/kroki.sh"

echo "test-kroki-serwera: kroki 1 i 2 README (serwer $( [ "$systemd" -eq 1 ] && echo "przez systemctl" || echo "przez skrypt pakietu, bez systemd"))"
bash "$kroki/kroki.sh" >"$kroki/kroki.log" 2>&1 || { cat "$kroki/kroki.sh" "$kroki/kroki.log" >&2; blad "kroki 1 i 2 README nie powiodły się"; }
cat "$kroki/kroki.log"
# The engine's lock folder now, the server installed and started: what is
# not the server's here (another program's lock files; the engine's empty
# ones the package's scripts, run by root, gave the server are the server's
# now) is another program's to the end, README's later commands included.
uid_serwera=$(id -u firebird)
blokady_po_kroku1=""
[ -d /tmp/firebird ] && blokady_po_kroku1=$(cd /tmp/firebird && find . -mindepth 1 -maxdepth 1 -printf '%U:%G %m %f\n' | sort)
grep -q "Utworzono bazę danych" "$kroki/kroki.log" || blad "orvena-jb-baza nie utworzył bazy danych"
# Run by root as step 1 says, the command leaves the server's log to the
# server: a failure of the client library (a server name that does not
# resolve) is neither written there nor makes a log file root's. (Any other
# program run by root on this machine with the distribution's client library
# may write there too, the package's own scripts included: what was not the
# server's before the command is said and left out.)
obce_dzienniki() { [ -d /var/log/firebird ] && find /var/log/firebird -mindepth 1 ! -user firebird -printf '%u %p\n' | sort || true; }
obce_przed=$(obce_dzienniki)
if [ -n "$obce_przed" ]; then
  echo "test-kroki-serwera: UWAGA: w dzienniku serwera są już pliki innego użytkownika niż firebird: $obce_przed"
  find /var/log/firebird -mindepth 1 ! -user firebird -type f -exec tail -n 20 {} + || true
fi
if ISC_USER=SYSDBA ISC_PASSWORD="$haslo_sysdba" "$build/src/orvena-jb-baza" --utworz nieznany-serwer.invalid:/srv/orvena-kroki.fdb \
     </dev/null >"$kroki/nieznany.log" 2>&1; then
  blad "orvena-jb-baza przyjął serwer, którego nazwy nie ma"
fi
grep -q "Nie znaleziono komputera nieznany-serwer.invalid" "$kroki/nieznany.log" || { cat "$kroki/nieznany.log" >&2; blad "orvena-jb-baza nie powiedział, że nie ma komputera o tej nazwie"; }
obcy=$(comm -13 <(echo "$obce_przed") <(obce_dzienniki))
[ -z "$obcy" ] || blad "orvena-jb-baza zostawił w dzienniku serwera pliki innego użytkownika niż firebird: $obcy"
! grep -rqs "nieznany-serwer.invalid" /var/log/firebird || blad "biblioteka klienta uruchomiona przez orvena-jb-baza pisała w dzienniku serwera"

# ---- step 3: a workstation with README's INI file ---------------------------------------------
mkdir -p "$stacja/dane"
chmod 700 "$stacja"
printf '[WELMORA]\norvena-jb=%s\n' "$stacja/orvena-jb.ini" >"$stacja/welmora.ini"
wstaw "$ini" >"$stacja/orvena-jb.ini"
chmod 600 "$stacja/orvena-jb.ini"
uruchom_stacje() {
  env HOME="$stacja" ORVENA_WELMORA_INI="$stacja/welmora.ini" XDG_CONFIG_HOME="$stacja" XDG_DATA_HOME="$stacja" \
    XDG_STATE_HOME="$stacja" XDG_CACHE_HOME="$stacja" XDG_RUNTIME_DIR="$stacja" QT_QPA_PLATFORM=offscreen \
    "$build/tests/serwer/stacja-robocza" "$@"
}
uruchom_stacje instaluj >"$kroki/stacja.log" 2>&1 || { cat "$stacja/orvena-jb.ini" "$kroki/stacja.log" >&2; blad "stacja robocza z plikiem ustawień z README nie uruchomiła się na bazie serwera"; }
uruchom_stacje jednostki >"$kroki/jednostki" 2>"$kroki/jednostki.log" || { cat "$kroki/jednostki.log" >&2; blad "stacja robocza nie podała jednostek bazy serwera"; }
grep -q '^JBDOP 90002|' "$kroki/jednostki" || { cat "$kroki/jednostki" >&2; blad "baza utworzona krokami README nie ma jednostek pozornych"; }
# ---- step 1 on a server installed before: the SYSDBA password set as README says ---------------
# The package is installed now: its preset answers would count no more.
# README's commands for that case set a new password; the server started
# again as step 1 starts it takes it (step 2's command on the database),
# and no longer the former one.
haslo_nowe=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 14)
zainstalowany=$(blok "security3.fdb" 1)
{
  echo "set -euo pipefail"
  echo "FB_PW='$haslo_nowe'"
  if [ "$systemd" -eq 1 ]; then
    wstaw "$zainstalowany"
    wstaw "$konfiguracja" | grep '^systemctl restart '
  else
    wstaw "$zainstalowany" | sed 's/^systemctl stop firebird3.0$/service firebird3.0 stop/'
    wstaw "$bez_systemd"
  fi
} >"$kroki/haslo.sh"
bash "$kroki/haslo.sh" >"$kroki/haslo.log" 2>&1 || { cat "$kroki/haslo.sh" "$kroki/haslo.log" >&2; blad "polecenia README dla serwera zainstalowanego wcześniej nie ustawiły hasła SYSDBA"; }
# Step 2's command on the database that exists: the upgrade (the creation
# would refuse it as existing).
polecenie_bazy() { { echo "set -euo pipefail"; echo "FB_PW='$1'"; wstaw "$uaktualnienie"; } >"$kroki/baza.sh"; bash "$kroki/baza.sh"; }
polecenie_bazy "$haslo_nowe" >"$kroki/baza-nowe.log" 2>&1 || { cat "$kroki/baza-nowe.log" >&2; blad "orvena-jb-baza nie zalogował się nowym hasłem SYSDBA ustawionym poleceniami README"; }
if polecenie_bazy "$haslo_sysdba" >"$kroki/baza-stare.log" 2>&1; then
  blad "serwer nadal przyjmuje dawne hasło SYSDBA po poleceniach README"
fi
grep -q "nie przyjął logowania administratora" "$kroki/baza-stare.log" || { cat "$kroki/baza-stare.log" >&2; blad "orvena-jb-baza nie podał powodu odmowy dawnego hasła"; }

grep -q "jest w wersji" "$kroki/baza-nowe.log" || { cat "$kroki/baza-nowe.log" >&2; blad "polecenie uaktualnienia z kroku 2 nie uaktualniło bazy"; }
# Step 2's creation once more on the database that exists: refused, nothing changed.
if { echo "set -euo pipefail"; echo "FB_PW='$haslo_nowe'"; wstaw "$baza"; } | bash >"$kroki/baza-ponownie.log" 2>&1; then
  blad "polecenie utworzenia z kroku 2 przyjęło istniejącą bazę"
fi
grep -q "już istnieje" "$kroki/baza-ponownie.log" || { cat "$kroki/baza-ponownie.log" >&2; blad "polecenie utworzenia z kroku 2 nie powiedziało, że baza istnieje"; }
# A database name with a typing error: the upgrade finds none and creates none.
if { echo "set -euo pipefail"; echo "FB_PW='$haslo_nowe'"; wstaw "$uaktualnienie" | sed 's|/orvena-jb\.fdb|/orvena_jb.fdb|'; } | bash >"$kroki/literowka.log" 2>&1; then
  blad "polecenie uaktualnienia z kroku 2 przyjęło nazwę bazy, której nie ma"
fi
grep -q "Nie znaleziono bazy danych" "$kroki/literowka.log" || { cat "$kroki/literowka.log" >&2; blad "polecenie uaktualnienia nie powiedziało, że bazy nie ma"; }
[ ! -e "$srv/orvena/orvena_jb.fdb" ] || blad "polecenie uaktualnienia utworzyło bazę pod błędną nazwą"

# ---- step 1's removal, as README writes it ----------------------------------------------------
# It stops and removes the server, puts firebird.conf back as it was before
# step 1 and removes of the engine's lock folder only the server's files:
# another program's, as they were once the server was installed, stay as
# they are, whatever README's commands did in between.
{
  echo "set -euo pipefail"
  if [ "$systemd" -eq 1 ]; then
    wstaw "$usuniecie"
  else
    wstaw "$usuniecie" | sed 's/^systemctl disable --now firebird3.0$/service firebird3.0 stop/'
  fi
} >"$kroki/usuniecie.sh"
bash "$kroki/usuniecie.sh" >"$kroki/usuniecie.log" 2>&1 || { cat "$kroki/usuniecie.sh" "$kroki/usuniecie.log" >&2; blad "usunięcie serwera poleceniami README nie powiodło się"; }
if [ -s "$konf_kopia" ]; then
  cmp -s "$konf_kopia" "$konf" || { diff -u "$konf_kopia" "$konf" >&2 || true; blad "po usunięciu serwera poleceniami README firebird.conf nie jest taki jak przed krokiem 1"; }
fi
! id firebird >/dev/null 2>&1 || [ "$uzytkownik_przed" -eq 1 ] || blad "usunięcie serwera poleceniami README zostawiło użytkownika firebird"
# Left must be what was there before step 1 (another program's files, with
# their owners and modes), but for what the package gave the server; what the
# package's configuration made beside the server's files goes too. The empty
# fb_rename_guard is the engine's own: the removal takes it when nothing else
# is left beside it, whether or not an earlier server left it before step 1,
# so it is not counted on either side.
bez_straznika() { grep -v '^0:0 [0-7]* fb_rename_guard$' || true; }
obce=""
if [ -n "$blokady_przed" ]; then
  obce=$(while read -r wlasciciel tryb nazwa; do
           [ -n "$nazwa" ] || continue
           awk -v u="$uid_serwera" -v n="$nazwa" '{ split($1, w, ":"); if (w[1] == u && $3 == n) z = 1 } END { exit !z }' \
             <<<"$blokady_po_kroku1" && continue
           [ "$nazwa" = fb_rename_guard ] && grep -qxF fb_rename_guard <<<"$blokady_puste" && continue
           echo "$wlasciciel $tryb $nazwa"
         done <<<"$blokady_wlasciciele" | sort)
fi
teraz=""
[ -d /tmp/firebird ] && teraz=$(cd /tmp/firebird && find . -mindepth 1 -maxdepth 1 -printf '%U:%G %m %f\n' 2>/dev/null | sort | bez_straznika)
[ "$teraz" = "$obce" ] \
  || blad "usunięcie serwera poleceniami README w /tmp/firebird: zostać miały tylko pliki innych programów sprzed kroku 1 ($obce), są: $teraz"
if [ -n "$obce" ]; then
  [ -d /tmp/firebird ] || blad "usunięcie serwera poleceniami README usunęło folder /tmp/firebird z plikami innego programu"
  [ "$(stat -c %u /tmp/firebird)" != "$uid_serwera" ] || blad "usunięcie serwera poleceniami README zostawiło folder /tmp/firebird usuniętemu użytkownikowi firebird"
elif [ -z "$blokady_przed" ]; then
  [ ! -e /tmp/firebird ] || blad "usunięcie serwera poleceniami README zostawiło folder /tmp/firebird, którego przed krokiem 1 nie było: $(ls -lA /tmp/firebird)"
fi

echo "test-kroki-serwera: OK (serwer z kroku 1, baza i użytkownik z kroku 2, stacja robocza z kroku 3 pracuje na bazie; hasło SYSDBA serwera zainstalowanego wcześniej ustawione jak w kroku 1; baza uaktualniana bez tworzenia; serwer usunięty poleceniami README, firebird.conf i /tmp/firebird jak przed krokami)"
