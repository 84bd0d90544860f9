#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (the benchmarks'
# own peers come from scripts/install-bench-deps.sh).
# Does nothing when they are all present; safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3 mold
  libgtest-dev
  zlib1g-dev libffi-dev
  libpango1.0-dev fontconfig fonts-freefont-ttf fonts-dejavu-core
  libcurl4-openssl-dev libssl-dev
  libexpat1-dev libcairo2-dev
  libpng-dev libjpeg62-turbo-dev libtiff-dev libgif-dev libpoppler-glib-dev
  librsvg2-dev
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing Debian packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "Installed: ${missing[*]}"
