#!/usr/bin/env bash
# Installs what the build needs, builds everything and starts the program
# Zentrac headless, with every folder it writes under build/run/.
#   scripts/run.sh [book]
# Ctrl-C (SIGINT) or SIGTERM ends it after it saved its preferences.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/configure.sh" "$top/build"
cmake --build "$top/build" -j "$(nproc)"
# The run root: the application's data folder (and so its library,
# preferences, caches and deployment folders) lies in the build.
mkdir -p "$top/build/run"
export XDG_DATA_HOME="$top/build/run"
args=()
if [ $# -gt 0 ]; then
  book=$1
  shift
  if [ ! -e "$book" ]; then
    echo "run.sh: no book at $book; Zentrac starts without it" >&2
  fi
  args+=("$(realpath -m "$book")")
fi
exec "$top/build/app/Zentrac" "${args[@]}" "$@"
