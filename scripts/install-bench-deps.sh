#!/usr/bin/env bash
# Installs the Debian packages only the benchmarks need (bench/): the peers
# they measure the project against (Lua 5.4, CPython's embedding library,
# RapidJSON) and Google Benchmark. Run scripts/install-deps.sh for
# the build itself. Does nothing when they are all present; safe to run again.
set -euo pipefail

packages=(
  libbenchmark-dev
  lua5.4 liblua5.4-dev
  python3-dev
  rapidjson-dev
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

echo "Installing Debian packages for the benchmarks: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "Installed: ${missing[*]}"
