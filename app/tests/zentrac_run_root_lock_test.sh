#!/usr/bin/env bash
# One program per run root: while a Zentrac serves a run root, a second
# start on the same run root (another port) says that the run root is in
# use, names the serving process and exits with status 3 without serving or
# touching the books there; a start on another run root serves beside it;
# once the first has ended, the run root can be started again.
#   zentrac_run_root_lock_test.sh Zentrac
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
program=$1
work=$(mktemp -d /tmp/zentrac_run_root_lock_XXXXXX)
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

start() {
  local out=$1
  shift
  "$program" "$@" >"$out" 2>&1 &
  pids+=($!)
}

start "$work/one.txt" --port "$(free_base)" --run-root "$work/root"
pid1=${pids[-1]}
serving_port "$work/one.txt" "$pid1" >/dev/null || { cat "$work/one.txt"; fail "the first program does not serve"; }
lock=$work/root/Quorvel/Zentrac.lock
[ "$(cat "$lock")" = "$pid1" ] || fail "the lock file names '$(cat "$lock")', not the serving process $pid1"

# A second program on the same run root is refused at once.
status=0
timeout 60 "$program" --port "$(free_base)" --run-root "$work/root" >"$work/two.txt" 2>&1 || status=$?
[ "$status" -eq 3 ] || { cat "$work/two.txt"; fail "the second start on the same run root exited with $status"; }
grep -q "the run root $work/root/Quorvel is in use by another Zentrac (process $pid1)" "$work/two.txt" ||
  fail "the refusal reads '$(cat "$work/two.txt")'"
grep -q "^Serving" "$work/two.txt" && fail "the refused program served"
kill -0 "$pid1" 2>/dev/null || fail "the first program ended"

# Another run root serves beside it.
start "$work/three.txt" --port "$(free_base)" --run-root "$work/other"
pid3=${pids[-1]}
serving_port "$work/three.txt" "$pid3" >/dev/null || { cat "$work/three.txt"; fail "another run root does not serve"; }

# Once the first has ended, its run root starts again.
kill -TERM "$pid1" "$pid3"
wait "$pid1" || fail "the first program ended with $?"
wait "$pid3" || fail "the third program ended with $?"
pids=()
start "$work/four.txt" --port "$(free_base)" --run-root "$work/root"
pid4=${pids[-1]}
serving_port "$work/four.txt" "$pid4" >/dev/null || { cat "$work/four.txt"; fail "the freed run root does not serve again"; }
kill -TERM "$pid4"
wait "$pid4" || fail "the restarted program ended with $?"
pids=()
echo "1 passed, 0 failed"
