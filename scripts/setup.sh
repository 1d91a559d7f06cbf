#!/usr/bin/env bash
# Installs the Debian packages Runway builds, tests and plays with. Safe to run again.
set -euo pipefail

PACKAGES=(
  g++ cmake pkg-config make
  libsdl2-dev libepoxy-dev libglm-dev libstb-dev libgl1-mesa-dri fonts-dejavu-core
  libsqlite3-dev sqlite3 nlohmann-json3-dev libcurl4-openssl-dev ca-certificates
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  xvfb xauth xdotool
  clang libclang-rt-14-dev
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

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO="sudo"; else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
