#!/usr/bin/env bash
# Builds the program Zentrac and what it loads (its libraries, its bundles
# and the sample books it serves), with the rest of what `cmake --install
# build` installs (the thumbnailer and the preview libraries; no test, fuzz
# or bench program), and starts it headless, with every folder it writes
# under build/run/. While one program serves build/run, a second start is
# refused, naming the run that holds it and whether it builds or serves
# (the program holds build/run/Quorvel/Zentrac.lock).
#   scripts/run.sh [book] [Zentrac options]   (scripts/run.sh --help lists them,
#                                              whatever runs)
# The package step runs again only when the package list changed, and the
# configure step only for a build folder not configured yet (the build
# itself configures again when a CMakeLists.txt changed).
# Ctrl-C (SIGINT), SIGTERM or SIGHUP ends it after it saved its preferences.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
say() { echo "run.sh: $*" >&2; }
# CMake's closing lines of a configure ("-- Configuring done", "--
# Generating done", "-- Build files have been written to: ...") print
# whatever the log level; they say nothing a user needs. Everything else
# (warnings and errors, the build's progress) passes.
quiet_cmake() {
  sed -u -e '/^-- Configuring done/d' -e '/^-- Generating done/d' -e '/^-- Build files have been written to: /d'
}

# --help prints the usage (the program's own options too, once it is
# built) and exits, whatever another run is doing.
usage() {
  cat <<'EOF'
usage: scripts/run.sh [book] [Zentrac options]
Builds Zentrac with what it loads and starts it headless, serving on
loopback, with every file it writes under build/run/ (--run-root
build/run). A book given first is copied into the web deployment folder
and opened. Ctrl-C, SIGTERM or SIGHUP ends it.
EOF
  echo
  if [ -x "$build/app/Zentrac" ]; then
    "$build/app/Zentrac" --help
  else
    echo "The program's own options print here once it is built (build/app/Zentrac --help)."
  fi
}
for word in "$@"; do
  case $word in
    --) break ;;
    --help | -h)
      usage
      exit 0
      ;;
  esac
done

mkdir -p "$build"
# The run root: every file the program writes lies in the build. Its lock
# is taken before anything is checked, built or copied, so that a second start
# neither rebuilds nor replaces the books a running program serves; it is
# handed back just before the program starts, which takes it for itself.
run_root=$build/run
mkdir -p "$run_root/Quorvel"
lock=$run_root/Quorvel/Zentrac.lock
exec 9>>"$lock"
if ! flock -n 9; then
  # The holder wrote its process number: this script while it builds and
  # copies, then the program it became (the same process) while it serves.
  holder=$(tr -cd '0-9' <"$lock" || true)
  if [ -z "$holder" ]; then
    say "another run is building or serving $run_root; end it first"
  elif [ "$(cat "/proc/$holder/comm" 2>/dev/null || true)" = Zentrac ]; then
    say "another run (process $holder) is serving $run_root; end it first (Ctrl-C where it runs, or kill $holder)"
  else
    say "another run (process $holder) is building Zentrac for $run_root; let it finish and end it first (Ctrl-C where it runs, or kill $holder)"
  fi
  exit 3
fi
# Ours now: a second start names this process, which becomes the program.
echo $$ >"$lock"
deps_stamp=$build/.run-deps.stamp
if [ ! -f "$deps_stamp" ] || [ "$top/scripts/install-deps.sh" -nt "$deps_stamp" ] ||
   [ "$top/scripts/apt-install.sh" -nt "$deps_stamp" ]; then
  say "checking the Debian packages the build needs"
  "$top/scripts/install-deps.sh"
  touch "$deps_stamp"
fi
if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ]; then
  # Configure quietly: only warnings and errors print (the build's own
  # configure runs, when a CMakeLists.txt changed, stay as quiet).
  say "configuring $build (a few seconds; only warnings and errors print)"
  "$top/scripts/configure.sh" "$build" -DCMAKE_MESSAGE_LOG_LEVEL=NOTICE | quiet_cmake
fi
# Ninja prints one "[done/total]" line per step; the long bundle step
# says so as it starts.
say "building Zentrac, its bundles, the sample books and the rest of the install"
cmake --build "$build" -j "$(nproc)" --target Quorvel_install_set Quorvel_HK_sample_book_data | quiet_cmake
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
exec "$build/app/Zentrac" --run-root "$run_root" "${args[@]}" "$@" 9>&-
