#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs (and, with --tests, what the
# tests need). Runs apt-get only when something is missing.
set -euo pipefail
pkgs=(g++ clang cmake ninja-build pkg-config ccache mold
      qt6-base-dev qt6-declarative-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-ibase libsqlite3-dev
      firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
      libzip-dev libshp-dev libxlsxwriter-dev libcurl4-openssl-dev libxmlsec1-dev libssl-dev libp11-dev
      fonts-dejavu-core)
if [ "${1:-}" = "--tests" ]; then
  pkgs+=(libgtest-dev libbenchmark-dev xvfb xauth openbox locales unzip python3-openpyxl poppler-utils python3-aiosmtpd openssl
         xmlsec1 softhsm2 opensc)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instaluję: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ "${1:-}" = "--tests" ] && ! locale -a 2>/dev/null | grep -qi '^pl_PL.utf8$'; then
  $SUDO sed -i 's/^# *pl_PL.UTF-8 UTF-8/pl_PL.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^pl_PL.UTF-8 UTF-8' /etc/locale.gen || echo 'pl_PL.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
