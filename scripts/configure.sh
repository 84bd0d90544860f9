#!/usr/bin/env bash
# Configures a build folder (default: build) with Ninja.
# Extra arguments go to cmake, e.g. -DZQ_SANITIZE=ON.
set -euo pipefail
dir=${1:-build}
shift || true
cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
