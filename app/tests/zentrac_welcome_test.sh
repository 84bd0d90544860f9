#!/usr/bin/env bash
# The welcome at launch on the real program: a first start in a fresh run
# root shows the welcome page on the opened book's window and, when it
# ends (the program is asked to quit while it is up), stores the version
# "12.16.8" under "quorvel_welcome_version"; a second start in the same run
# root shows no welcome. Neither start prints a need-to-overload line for
# the welcome, farewell or about steps (with --verbose, which prints them),
# and no connection leaves the machine's loopback (strace, when present).
#   zentrac_welcome_test.sh Zentrac
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
program=$1
use_work_folder zentrac_welcome
fail() { echo "$*"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$work/home" "$work/data" "$work/config" "$work/cache" "$work/runtime" "$work/tmp"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# One start: serves, then quits on SIGTERM; its output in $1, its system
# calls of connecting in $1.connect (when strace is there).
run_once() {
  local out=$1 port
  port=$(free_port)
  if command -v strace >/dev/null; then
    strace -f -qq -e trace=connect -o "$out.connect" "$program" --verbose --port "$port" --run-root "$work/root" \
      >"$out" 2>&1 &
  else
    "$program" --verbose --port "$port" --run-root "$work/root" >"$out" 2>&1 &
  fi
  pid=$!
  for _ in $(seq 1 900); do
    grep -q "^Serving Zentrac on " "$out" && break
    kill -0 "$pid" 2>/dev/null || { cat "$out"; fail "the program ended before serving"; }
    sleep 0.1
  done
  grep -q "^Serving Zentrac on " "$out" || { cat "$out"; fail "the program does not serve"; }
  # The program itself is asked to quit (under strace, the traced child).
  local target=$pid child
  child=$(pgrep -P "$pid" | head -1 || true)
  [ -n "$child" ] && target=$child
  kill -TERM "$target"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || { cat "$out"; fail "the program ended with status $status"; }
  if grep -E "Need to overload selector: (EX_show_welcome_for_window:|get_EX_directory_name|get_EX_nib_name|EX_show_bye_for_window:)" "$out"; then
    fail "a welcome or about step is still declared"
  fi
  if [ -f "$out.connect" ]; then
    # Only the loopback (and local sockets) are ever connected to.
    if grep -E 'connect\(' "$out.connect" | grep -E 'AF_INET' | grep -vE '127\.0\.0\.1|"::1"|inet_pton\(AF_INET6, "::1"' ; then
      fail "a connection left the loopback"
    fi
  fi
}

stored_version() {
  grep -rl "quorvel_welcome_version" "$work/root" "$work/config" 2>/dev/null | head -1
}

# The welcome's version is the program's own (--version).
[ "$("$program" --version)" = "Zentrac 12.16.8" ] || fail "--version prints '$("$program" --version)', not Zentrac 12.16.8"
run_once "$work/first.txt"
grep -q '^The welcome page of version 12.16.8 is shown on the window "' "$work/first.txt" ||
  { cat "$work/first.txt"; fail "the first start showed no welcome on the book's window"; }
file=$(stored_version)
[ -n "$file" ] || fail "the welcome's version was not stored"
grep -q "12.16.8" "$file" || fail "the stored welcome version is not 12.16.8 ($file)"
# Stored inside the run root only.
case "$file" in "$work/root"/*) ;; *) fail "the welcome version went outside the run root: $file" ;; esac

run_once "$work/second.txt"
if grep -q "^The welcome page of version" "$work/second.txt"; then
  fail "the second start showed the welcome again"
fi
echo "welcome shown once for version 12.16.8; stored in ${file#$work/}"
