#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and clang with
# its sanitizer and libFuzzer runtimes (libclang-rt-dev: only recommended by
# clang, and recommendations are not installed) for the sanitizer build and
# the fuzz targets (the benchmarks' own peers come from
# scripts/install-bench-deps.sh).
# Does nothing when they are all present; safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3 lld
  libgtest-dev
  zlib1g-dev libffi-dev libglib2.0-dev
  libpango1.0-dev fontconfig fonts-freefont-ttf fonts-dejavu-core
  libcurl4-openssl-dev libssl-dev
  libexpat1-dev libcairo2-dev
  libpng-dev libjpeg62-turbo-dev libtiff-dev libgif-dev libpoppler-glib-dev
  librsvg2-dev
  libsodium-dev
  libfftw3-dev
  libasound2-dev
  poppler-utils iproute2 file curl
  clang libclang-rt-dev
  nodejs chromium
)

"$(dirname "$0")/apt-install.sh" "for the build and the tests" "${packages[@]}"
