# Sourced, not run: a Firebird 3 server of a test's own, as installed (the
# installed firebird.conf with the change README "Serwer" makes to it:
# RemoteBindAddress), with only a private root, port and users' database
# added; reached through an address of this machine other than the loopback
# one (when the machine has one), as a second workstation would reach it.
#
# serwer_firebird_uruchom FOLDER PORT HASLO starts it as the user "firebird"
# (it needs root) with its files in FOLDER and SYSDBA's password HASLO, and
# sets pid (the server's PID) and adres (the address to reach it by);
# serwer_firebird_zatrzymaj stops it by that PID. On a failure the caller's
# function blad is called with the reason. serwer_firebird_brak prints why
# a server cannot be started here (nothing when it can).

serwer_firebird_brak() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "serwer Firebird uruchamia się jako użytkownik firebird, co wymaga uprawnień roota"
  elif [ ! -x /usr/sbin/firebird ]; then
    echo "nie zainstalowano serwera Firebird 3 (pakiet firebird3.0-server)"
  elif [ ! -f /var/lib/firebird/3.0/system/security3.fdb ]; then
    echo "brak bazy użytkowników serwera /var/lib/firebird/3.0/system/security3.fdb"
  elif ! command -v isql-fb >/dev/null 2>&1; then
    echo "brak programu isql-fb (pakiet firebird3.0-utils)"
  elif ! id firebird >/dev/null 2>&1; then
    echo "brak użytkownika systemowego firebird"
  fi
}

serwer_firebird_uruchom() {
  local prywatny=$1 port=$2 haslo=$3
  local serwer=/usr/sbin/firebird bezpieczenstwo=/var/lib/firebird/3.0/system/security3.fdb
  [ -x "$serwer" ] || blad "brak programu serwera $serwer"
  [ -f "$bezpieczenstwo" ] || blad "brak bazy użytkowników serwera $bezpieczenstwo"
  # The server (user "firebird") reaches its folders through the private one.
  chmod 755 "$prywatny"
  install -d -o firebird -g firebird -m 0770 "$prywatny/bazy" "$prywatny/blokady" /run/firebird3.0
  # The server's own root folder: the installed engine's parts, its own
  # configuration and its own users' database (a copy, whose SYSDBA gets this
  # run's password), so that nothing of an installed server is touched.
  local fbroot korzen e
  fbroot=$(ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -n 1)
  [ -n "$fbroot" ] && [ -f "$fbroot/firebird.msg" ] || blad "brak plików serwera Firebird (/usr/lib/*/firebird/3.0)"
  korzen="$prywatny/korzen"
  mkdir -p "$korzen"
  for e in UDF intl lib plugins firebird.msg plugins.conf fbtrace.conf; do
    if [ -e "$fbroot/$e" ]; then ln -s "$(readlink -f "$fbroot/$e")" "$korzen/$e"; fi
  done
  cp "$bezpieczenstwo" "$korzen/security3.fdb"
  # The installed configuration with the change README "Serwer" makes (the
  # same command), then this run's port and users' database.
  cp "$fbroot/firebird.conf" "$korzen/firebird.conf"
  sed -i 's/^\s*RemoteBindAddress\s*=/#&/' "$korzen/firebird.conf"
  grep -Eq '^[[:space:]]*RemoteBindAddress[[:space:]]*=' "$korzen/firebird.conf" \
    && blad "po zmianie z README firebird.conf nadal ogranicza adres serwera (RemoteBindAddress)"
  { echo; echo "SecurityDatabase = $korzen/security3.fdb"; echo "RemoteServicePort = $port"; } >>"$korzen/firebird.conf"
  printf 'security.db = %s\n{\n\tRemoteAccess = false\n}\n' "$korzen/security3.fdb" >"$korzen/databases.conf"
  echo "create or alter user SYSDBA password '$haslo';" \
    | FIREBIRD="$korzen" FIREBIRD_LOCK="$prywatny/blokady" isql-fb -q -user SYSDBA "$korzen/security3.fdb" \
    || blad "nie można ustawić hasła SYSDBA w prywatnej bazie użytkowników serwera"
  chown -R firebird:firebird "$korzen" "$prywatny/blokady"

  # An address of this machine other than the loopback one, as another
  # workstation reaches the server; only this machine's own addresses are used.
  adres=$(ip -4 -o addr show scope global 2>/dev/null | awk '{ sub(/\/.*/, "", $4); print $4; exit }')
  if [ -z "$adres" ]; then
    adres=127.0.0.1
    echo "serwer Firebird: UWAGA: ten komputer nie ma adresu innego niż 127.0.0.1; połączenia idą przez 127.0.0.1"
  fi
  FIREBIRD="$korzen" FIREBIRD_LOCK="$prywatny/blokady" setpriv --reuid=firebird --regid=firebird --init-groups \
    "$serwer" >"$prywatny/serwer.log" 2>&1 &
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
