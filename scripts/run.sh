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
# The web deployment folder of the page-view servers' document makers (the
# run root's, as the program resolves it): the sample book the build wrote,
# as "sample.zqibook", the sample graph book as "sample_graph.zqibook", and
# the given book beside them under its own name.
deployment="$top/build/run/Quorvel/Library/WebServer/Documents"
mkdir -p "$deployment"
rm -rf "$deployment/sample.zqibook"
cp -R "$top/build/engine/sample/Sample.zqibook" "$deployment/sample.zqibook"
rm -rf "$deployment/sample_graph.zqibook"
cp -R "$top/build/engine/sample/sample_graph.zqibook" "$deployment/sample_graph.zqibook"
args=()
if [ $# -gt 0 ]; then
  book=$1
  shift
  if [ ! -e "$book" ]; then
    echo "run.sh: no book at $book; Zentrac starts without it" >&2
  elif [ -d "$book" ] && [[ "$(realpath "$book")" == *.zqibook ]]; then
    # A copy, not a link: the makers serve nothing that leads out of the folder.
    source_book=$(realpath "$book")
    name=$(basename "$source_book")
    if [ "$source_book" != "$(realpath -m "$deployment/$name")" ]; then
      rm -rf "${deployment:?}/$name"
      cp -R "$source_book" "$deployment/$name"
    fi
  fi
  args+=("$(realpath -m "$book")")
fi
exec "$top/build/app/Zentrac" "${args[@]}" "$@"
