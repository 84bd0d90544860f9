#!/usr/bin/env bash
# Builds the program Zentrac and what it loads (its libraries, its bundles
# and the sample books it serves; no test, fuzz or bench program) and starts
# it headless, with every folder it writes under build/run/.
#   scripts/run.sh [book] [Zentrac options]   (scripts/run.sh --help lists them)
# The package step runs again only when the package list changed, and the
# configure step only for a build folder not configured yet (the build
# itself configures again when a CMakeLists.txt changed).
# Ctrl-C (SIGINT), SIGTERM or SIGHUP ends it after it saved its preferences.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
say() { echo "run.sh: $*" >&2; }

mkdir -p "$build"
deps_stamp=$build/.run-deps.stamp
if [ ! -f "$deps_stamp" ] || [ "$top/scripts/install-deps.sh" -nt "$deps_stamp" ] ||
   [ "$top/scripts/apt-install.sh" -nt "$deps_stamp" ]; then
  say "checking the Debian packages the build needs"
  "$top/scripts/install-deps.sh"
  touch "$deps_stamp"
fi
if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ]; then
  say "configuring $build"
  "$top/scripts/configure.sh" "$build"
fi
# Ninja prints one "[done/total]" line per step.
say "building Zentrac, its bundles and the sample books"
cmake --build "$build" -j "$(nproc)" --target Zentrac Quorvel_HK_sample_book_data
# The run root: every file the program writes lies in the build.
run_root=$build/run
mkdir -p "$run_root"
# The web deployment folder of the page-view servers' document makers (the
# run root's, as the program resolves it): the sample book the build wrote,
# as "sample.zqibook", the sample graph book as "sample_graph.zqibook", and
# the given book beside them under its own name.
deployment="$run_root/Quorvel/Library/WebServer/Documents"
mkdir -p "$deployment"
rm -rf "$deployment/sample.zqibook"
cp -R "$build/engine/sample/Sample.zqibook" "$deployment/sample.zqibook"
rm -rf "$deployment/sample_graph.zqibook"
cp -R "$build/engine/sample/sample_graph.zqibook" "$deployment/sample_graph.zqibook"
args=()
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  book=$1
  shift
  if [ ! -e "$book" ]; then
    say "no book at $book; Zentrac starts without it"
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
exec "$build/app/Zentrac" --run-root "$run_root" "${args[@]}" "$@"
