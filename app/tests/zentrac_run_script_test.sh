#!/usr/bin/env bash
# scripts/run.sh while another run holds its run root, in a tree of its
# own (a copy of the script beside a build folder): a second start names
# the run that holds it, by its process number, and says whether it is
# building or serving, then exits with status 3 before it configures,
# builds or copies anything; --help prints the usage (and, once the
# program is built, the program's options) and exits 0 whatever runs.
#   zentrac_run_script_test.sh run.sh Zentrac
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
script=$1
program=$2
work=$(mktemp -d /tmp/zentrac_run_script_XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$work/home"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache

top=$work/top
mkdir -p "$top/scripts" "$top/build/run/Quorvel"
cp "$script" "$top/scripts/run.sh"
run_root=$top/build/run
lock=$run_root/Quorvel/Zentrac.lock

# The lock file names the process $1 once it holds it.
wait_named() {
  for _ in $(seq 1 300); do
    [ "$(tr -cd '0-9' <"$lock" 2>/dev/null || true)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# Nothing of a start was made: no package stamp, no configure, no
# deployment folder.
untouched() {
  [ ! -e "$top/build/.run-deps.stamp" ] && [ ! -e "$top/build/CMakeCache.txt" ] &&
    [ ! -e "$run_root/Quorvel/Library" ]
}

# ---- A run that is building: it holds the lock under its own number, as
# run.sh does until it becomes the program.
(
  exec 9>>"$lock"
  flock 9
  echo "$BASHPID" >"$lock"
  exec sleep 120
) &
builder=$!
pids+=("$builder")
wait_named "$builder" || fail "the building run did not take the lock"
status=0
"$top/scripts/run.sh" >"$work/second.txt" 2>&1 || status=$?
[ "$status" -eq 3 ] || { cat "$work/second.txt"; fail "a start during another's build exited with $status"; }
grep -qF "run.sh: another run (process $builder) is building Zentrac for $run_root;" "$work/second.txt" ||
  fail "the refusal during a build reads '$(cat "$work/second.txt")'"
untouched || fail "the refused start configured, built or copied"
# --help whatever runs: before the program is built ...
"$top/scripts/run.sh" --help >"$work/help.txt" 2>&1 || fail "--help during another's build exited with $?"
grep -q "^usage: scripts/run.sh \[book\] \[Zentrac options\]" "$work/help.txt" || fail "--help printed '$(cat "$work/help.txt")'"
grep -q "once it is built" "$work/help.txt" || fail "--help did not say where the program's options are"
# ... and once it is: with the program's own options.
mkdir -p "$top/build/app"
ln -s "$program" "$top/build/app/Zentrac"
"$top/scripts/run.sh" --port 1 -h >"$work/help2.txt" 2>&1 || fail "-h during another's build exited with $?"
grep -q "^Usage: Zentrac" "$work/help2.txt" || fail "-h did not print the program's options: '$(cat "$work/help2.txt")'"
untouched || fail "--help configured, built or copied"
kill -TERM "$builder"
wait "$builder" 2>/dev/null || true
pids=()

# ---- A run that is serving: the program holds the run root.
"$program" --port "$(free_base)" --run-root "$run_root" >"$work/serving.txt" 2>&1 &
server=$!
pids+=("$server")
serving_port "$work/serving.txt" "$server" >/dev/null || { cat "$work/serving.txt"; fail "the program does not serve"; }
wait_named "$server" || fail "the serving program is not named in the lock file"
status=0
"$top/scripts/run.sh" >"$work/third.txt" 2>&1 || status=$?
[ "$status" -eq 3 ] || { cat "$work/third.txt"; fail "a start while another serves exited with $status"; }
grep -qF "run.sh: another run (process $server) is serving $run_root; end it first (Ctrl-C where it runs, or kill $server)" \
  "$work/third.txt" || fail "the refusal while another serves reads '$(cat "$work/third.txt")'"
kill -0 "$server" 2>/dev/null || fail "the serving program ended"
kill -TERM "$server"
wait "$server" || fail "the serving program ended with $?"
pids=()
echo "1 passed, 0 failed"
