#!/usr/bin/env bash
# Installs the Debian packages only the benchmarks need (bench/): the peers
# they measure the project against (Lua 5.4, CPython's embedding library,
# RapidJSON, simdjson, uriparser, gnuplot, librsvg's rsvg-convert,
# poppler-utils' pdftoppm, gnumeric, sqlite3, datamash) and Google
# Benchmark. Run scripts/install-deps.sh for the build itself. Does nothing
# when they are all present; safe to run again.
set -euo pipefail

packages=(
  libbenchmark-dev
  lua5.4 liblua5.4-dev
  python3-dev python3-numpy
  rapidjson-dev libsimdjson-dev liburiparser-dev
  gnuplot-nox
  librsvg2-bin
  poppler-utils
  gnumeric sqlite3
  datamash
)

"$(dirname "$0")/apt-install.sh" "for the benchmarks" "${packages[@]}"
