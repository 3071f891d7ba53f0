#!/usr/bin/env bash
# Installs the Debian packages that the build, the programs and the tests need; only what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache mold clang-format universal-ctags
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc qt6-translations-l10n libgl-dev
  libsqlite3-dev sqlite3
  mdbtools-dev
  unixodbc unixodbc-dev odbc-postgresql postgresql postgresql-15-postgis-3 libpq-dev
  libgdal-dev gdal-bin libgeos-dev libproj-dev
  libxlsxwriter-dev
  fonts-noto-cjk python3-fonttools unicode-data bzip2
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth poppler-utils libreoffice-calc-nogui
  ppp
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
