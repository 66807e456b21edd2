#!/usr/bin/env bash
# Installs every Debian package that building and running Lapvane needs, and
# with --tests also what testing it needs. Safe to run again: it only calls
# apt-get when something is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
  libgl-dev libgl1-mesa-dri libfreetype-dev libminizip-dev zlib1g-dev
  nlohmann-json3-dev
  # the pack
  zip fonts-dejavu-core python3 python3-pil
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(
    # tests
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils xclip imagemagick
    # sanitizers and fuzzing
    clang libclang-rt-14-dev
    # the Debian package and its checks
    dpkg-dev lintian desktop-file-utils appstream
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
