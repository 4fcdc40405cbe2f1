#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: asks apt only for what is missing, and updates the lists once.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev libqt6sql6-ibase qt6-base-dev-tools qt6-translations-l10n
  libfbclient2 firebird3.0-server-core firebird3.0-utils firebird-dev
  firebird3.0-server
  zlib1g-dev libcurl4-openssl-dev libgmime-3.0-dev
  poppler-utils zbar-tools fonts-urw-base35
  libgtest-dev libgmock-dev
  python3-aiosmtpd
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Faltam pacotes (${missing[*]}); execute como root." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
