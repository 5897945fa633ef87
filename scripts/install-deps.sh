#!/usr/bin/env bash
# Installs the Debian packages Volley needs to build, run and test, when any is missing.
# As root it runs apt-get itself; for another user it prints the line to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  fontconfig libfontconfig-dev fonts-noto-cjk
  libsqlite3-dev nlohmann-json3-dev libspdlog-dev libcli11-dev
  libcurl4-openssl-dev libssl-dev libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  xvfb xauth xdotool python3
  clang clang-format libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Volley needs these Debian packages: ${missing[*]}" >&2
  echo "Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
