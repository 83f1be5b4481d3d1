#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Idempotent: packages already present are left alone. Root runs apt-get directly,
# anyone else through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev liblzma-dev libsodium-dev libcurl4-openssl-dev
  qt6-base-dev qt6-svg-dev qt6-webengine-dev libqt6svg6 libqt6webenginecore6-bin
  libfluidsynth-dev timgm6mb-soundfont
  fonts-noto-cjk
  xvfb xauth x11-utils xdotool
  clang-14 libclang-rt-14-dev curl
  nodejs npm
)

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# node and npm may come from outside Debian (a machine image); accept those.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  if ! "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${SUDO[@]}" apt-get update
    "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi
"$(dirname "${BASH_SOURCE[0]}")/install-ruffle.sh"
