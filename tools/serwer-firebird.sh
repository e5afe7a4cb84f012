# Sourced, not run: a Firebird 3 server of a test's own, started from the
# program of the distribution's package firebird3.0-server with the installed
# firebird.conf changed as README "Serwer" changes it (RemoteBindAddress),
# and only a private root, port and users' database added; reached through an
# address of this machine other than the loopback one (when the machine has
# one), as a second workstation would reach it. Nothing of the system's
# installation changes: where the package is not installed, its files are
# unpacked into the private folder (apt-get download, dpkg-deb -x) and the
# package stays uninstalled, so that README's steps later install it as on a
# fresh machine; an installed server, its configuration, its users and their
# passwords are left as they are.
#
# serwer_firebird_uruchom FOLDER PORT HASLO [PAKIETY] starts it (it needs
# root: the server runs as the user "firebird" when there is one, else as
# "nobody") with its files in FOLDER and SYSDBA's password HASLO in its own
# users' database, and sets pid (the server's PID) and adres (the address to
# reach it by); PAKIETY keeps the package's file for the next run.
# serwer_firebird_zatrzymaj stops it by that PID; serwer_firebird_ponownie
# starts it again on the same files (and sets pid). On a failure the caller's
# function blad is called with the reason. serwer_firebird_brak prints why a
# server cannot be started here without fetching the package (nothing when
# it can).

serwer_firebird_brak() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "serwer Firebird uruchamia się jako osobny użytkownik, co wymaga uprawnień roota"
  elif [ ! -x /usr/sbin/firebird ] || [ ! -f /usr/share/firebird/3.0/security.sql ]; then
    echo "nie zainstalowano serwera Firebird 3 (pakiet firebird3.0-server)"
  elif ! command -v isql-fb >/dev/null 2>&1; then
    echo "brak programu isql-fb (pakiet firebird3.0-utils)"
  fi
}

# The server program and the users' database script of the package: the
# installed ones, else those of the package (the version of the installed
# engine, firebird3.0-server-core) unpacked into FOLDER; the package file is
# fetched into PAKIETY (FOLDER when not given) unless it is there already.
# Sets serwer and skrypt.
serwer_firebird_program() {
  local folder=$1 pakiety=${2:-$1} wersja plik
  if [ -x /usr/sbin/firebird ] && [ -f /usr/share/firebird/3.0/security.sql ]; then
    serwer=/usr/sbin/firebird
    skrypt=/usr/share/firebird/3.0/security.sql
    return
  fi
  wersja=$(dpkg-query -W -f='${Version}' firebird3.0-server-core 2>/dev/null) \
    || blad "brak pakietu firebird3.0-server-core (silnik serwera; tools/deps.sh --tests go instaluje)"
  mkdir -p "$folder" "$pakiety"
  # The file name apt gives the version (an epoch's colon written %3a).
  plik="$pakiety/firebird3.0-server_${wersja//:/%3a}_$(dpkg --print-architecture).deb"
  pobierz() { (cd "$pakiety" && apt-get download -o APT::Sandbox::User=root "firebird3.0-server=$wersja") >"$folder/apt.log" 2>&1; }
  if [ ! -s "$plik" ] && ! pobierz; then
    apt-get update -qq >>"$folder/apt.log" 2>&1 || true
    pobierz || { cat "$folder/apt.log" >&2; blad "nie udało się pobrać pakietu firebird3.0-server $wersja"; }
  fi
  dpkg-deb -x "$plik" "$folder/pliki" || blad "nie udało się rozpakować pakietu firebird3.0-server ($plik)"
  serwer="$folder/pliki/usr/sbin/firebird"
  skrypt="$folder/pliki/usr/share/firebird/3.0/security.sql"
  [ -x "$serwer" ] && [ -f "$skrypt" ] || blad "pakiet firebird3.0-server nie zawiera programu serwera albo skryptu bazy użytkowników"
}

serwer_firebird_uruchom() {
  local prywatny=$1 port=$2 haslo=$3 pakiety=${4:-}
  local serwer skrypt uzytkownik grupa
  command -v isql-fb >/dev/null 2>&1 || blad "brak programu isql-fb (pakiet firebird3.0-utils)"
  serwer_firebird_program "$prywatny/pakiet" "$pakiety"
  if id firebird >/dev/null 2>&1; then
    uzytkownik=firebird
    grupa=$(id -gn firebird)
  else
    uzytkownik=nobody
    grupa=$(id -gn nobody)
  fi
  # The server reaches its folders through the private one.
  chmod 755 "$prywatny"
  install -d -o "$uzytkownik" -g "$grupa" -m 0770 "$prywatny/bazy" "$prywatny/blokady"
  # The server's own root folder: the installed engine's parts, its own
  # configuration and its own users' database (made from the package's
  # script, with SYSDBA given this run's password).
  local fbroot korzen e
  fbroot=$(ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -n 1)
  [ -n "$fbroot" ] && [ -f "$fbroot/firebird.msg" ] || blad "brak plików serwera Firebird (/usr/lib/*/firebird/3.0)"
  korzen="$prywatny/korzen"
  mkdir -p "$korzen"
  for e in UDF lib plugins firebird.msg plugins.conf fbtrace.conf; do
    if [ -e "$fbroot/$e" ]; then ln -s "$(readlink -f "$fbroot/$e")" "$korzen/$e"; fi
  done
  # The character sets' module is copied: the engine loads no module of the
  # character sets (WIN1250 among them) through a link out of its root, and
  # a column declared in such a set would be refused as "not installed".
  [ -d "$fbroot/intl" ] && cp -rL "$fbroot/intl" "$korzen/intl"
  # The installed configuration with the change README "Serwer" makes (the
  # same command), then this run's port and users' database.
  cp "$fbroot/firebird.conf" "$korzen/firebird.conf"
  sed -i 's/^\s*RemoteBindAddress\s*=/#&/' "$korzen/firebird.conf"
  grep -Eq '^[[:space:]]*RemoteBindAddress[[:space:]]*=' "$korzen/firebird.conf" \
    && blad "po zmianie z README firebird.conf nadal ogranicza adres serwera (RemoteBindAddress)"
  { echo; echo "SecurityDatabase = $korzen/security3.fdb"; echo "RemoteServicePort = $port"; } >>"$korzen/firebird.conf"
  printf 'security.db = %s\n{\n\tRemoteAccess = false\n}\n' "$korzen/security3.fdb" >"$korzen/databases.conf"
  # One session of the embedded engine: it is loaded once.
  printf "create database '%s' user 'SYSDBA';\ninput '%s';\ncreate or alter user SYSDBA password '%s';\ncommit;\n" \
    "$korzen/security3.fdb" "$skrypt" "$haslo" >"$prywatny/uzytkownicy.sql"
  FIREBIRD="$korzen" FIREBIRD_LOCK="$prywatny/blokady" isql-fb -q -bail -i "$prywatny/uzytkownicy.sql" >"$prywatny/uzytkownicy.log" 2>&1 \
    && [ -s "$korzen/security3.fdb" ] && ! grep -q . "$prywatny/uzytkownicy.log" \
    || { cat "$prywatny/uzytkownicy.log" >&2; blad "nie można utworzyć prywatnej bazy użytkowników serwera"; }
  chown -R "$uzytkownik:$grupa" "$korzen" "$prywatny/blokady"

  # An address of this machine other than the loopback one, as another
  # workstation reaches the server; only this machine's own addresses are used.
  adres=$(ip -4 -o addr show scope global 2>/dev/null | awk '{ sub(/\/.*/, "", $4); print $4; exit }')
  if [ -z "$adres" ]; then
    adres=127.0.0.1
    echo "serwer Firebird: UWAGA: ten komputer nie ma adresu innego niż 127.0.0.1; połączenia idą przez 127.0.0.1"
  fi
  serwer_firebird_start=("$prywatny" "$korzen" "$uzytkownik" "$grupa" "$serwer" "$port")
  serwer_firebird_ponownie
}

serwer_firebird_ponownie() {
  local prywatny=${serwer_firebird_start[0]} korzen=${serwer_firebird_start[1]} uzytkownik=${serwer_firebird_start[2]}
  local grupa=${serwer_firebird_start[3]} serwer=${serwer_firebird_start[4]} port=${serwer_firebird_start[5]}
  FIREBIRD="$korzen" FIREBIRD_LOCK="$prywatny/blokady" setpriv --reuid="$uzytkownik" --regid="$grupa" --init-groups \
    "$serwer" >>"$prywatny/serwer.log" 2>&1 &
  pid=$!
  local _
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      cat "$prywatny/serwer.log" >&2
      blad "serwer Firebird zakończył pracę zaraz po uruchomieniu"
    fi
    if (exec 3<>"/dev/tcp/$adres/$port") 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  (exec 3<>"/dev/tcp/$adres/$port") 2>/dev/null \
    || blad "serwer Firebird nie przyjmuje połączeń pod adresem $adres na porcie $port (RemoteBindAddress w firebird.conf?)"
}

serwer_firebird_zatrzymaj() {
  if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    # A server that does not end within ten seconds is stopped: it is the
    # test's own, on its own files.
    local _
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
}
