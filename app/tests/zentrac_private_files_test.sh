#!/usr/bin/env bash
# Every folder and file the real program makes is its user's alone, with
# and without --run-root, under a creation mask that would leave them open
# (022): a start, a web login (the session's untitled book in the
# temporary folder), a request, and the exit. Also: the root address
# answers the browser front's login page.
#   zentrac_private_files_test.sh Zentrac Sample.zqibook
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
program=$1
sample=$2
use_work_folder zentrac_private
fail() { echo "FAIL: $*" >&2; exit 1; }
umask 022

# run_case <name> [--run-root DIR]: one start, login and exit, then a look
# at every path the program made under the case's home and temporary folder.
run_case() {
  local name=$1; shift
  local home="$work/$name/home" tmp="$work/$name/tmp" users port base
  mkdir -p "$home" "$tmp"
  local run=(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME "HOME=$home" "TMPDIR=$tmp" "$program" "$@")
  printf 'Ada-web-pass1\nAda-web-pass1\n' | "${run[@]}" --add-account ada >"$work/$name/add.txt" 2>&1 ||
    { cat "$work/$name/add.txt"; fail "$name: the account was not made"; }
  users=$(sed -n 's|.*(\(.*\)/ada)\.$|\1|p' "$work/$name/add.txt")
  [ -d "$users/ada" ] || { cat "$work/$name/add.txt"; fail "$name: no account folder named"; }
  (umask 077; cp -r "$sample" "$users/ada/Sample.zqibook")
  base=$(free_base)
  "${run[@]}" --port "$base" >"$work/$name/out.txt" 2>&1 &
  pid=$!
  port=$(serving_port "$work/$name/out.txt" "$pid") || { cat "$work/$name/out.txt"; fail "$name: not serving"; }
  # The printed address answers the login page.
  curl -s -o "$work/$name/root.html" -w '%{http_code}' "http://127.0.0.1:$port/" >"$work/$name/root.status"
  [ "$(cat "$work/$name/root.status")" = 200 ] || fail "$name: / answered $(cat "$work/$name/root.status")"
  grep -q 'id="password"' "$work/$name/root.html" || fail "$name: / is not the login page"
  # A login, followed to its session page: the session's book is made.
  curl -s -c "$work/$name/jar" -b "$work/$name/jar" -L -o "$work/$name/session.html" \
    -d 'dru_version=1&image_maker=web&string_encoding_type=1&image_output_type=1007&image_width=900&image_height=600&user_agent=x&operation=login&login_redirect=1&username=ada&password=Ada-web-pass1' \
    "http://127.0.0.1:$port/direct"
  grep -q "dru_poll" "$work/$name/session.html" || fail "$name: the login did not reach the session page"
  curl -s -o /dev/null "http://127.0.0.1:$port/direct?1&d&document&1&612,792&sample"
  find "$home" "$tmp" -mindepth 1 -perm /077 ! -path "$users/ada/Sample.zqibook*" -printf '%m %p\n' >"$work/$name/open.txt"
  kill -TERM "$pid"
  wait "$pid" || fail "$name: the program ended with status $?"
  pid=
  find "$home" "$tmp" -mindepth 1 -perm /077 -printf '%m %p\n' >>"$work/$name/open.txt"
  [ -s "$work/$name/open.txt" ] && { cat "$work/$name/open.txt"; fail "$name: paths another user can reach"; }
  echo "$name: every path private"
}

run_case default
run_case run_root --run-root "$work/run_root/root"
echo "2 passed, 0 failed"
