#!/usr/bin/env bash
# Installs what the build needs, builds everything and starts the main program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/configure.sh" "$top/build"
cmake --build "$top/build" -j "$(nproc)"
if [ -x "$top/build/app/Quorvel" ]; then
  exec "$top/build/app/Quorvel" "$@"
fi
echo "Built all libraries and tests. No program is built yet: the application lands with its own libraries."
