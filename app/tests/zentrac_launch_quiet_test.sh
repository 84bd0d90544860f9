#!/usr/bin/env bash
# The real program launched on the sample book asks nothing of the network
# and shows nothing unasked: while it serves the sample page (fetched with
# curl over loopback) every socket it holds listens or talks to this host,
# no update poller or update check thread runs, a recording xdg-open first
# on PATH is never called, and its verbose output has no need-to-overload
# line of the manual locator or of the application menu. SIGTERM ends it
# with status 0.
#   zentrac_launch_quiet_test.sh Zentrac sample-book
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
program=$1
sample=$2
use_work_folder zentrac_quiet
fail() { echo "$*"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$work/home" "$work/data" "$work/config" "$work/cache" "$work/runtime" "$work/tmp" "$work/bin"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp
# The sample book in the deployment folder (served as "sample") and a copy
# opened from the command line.
deployment=$work/data/Quorvel/Library/WebServer/Documents
mkdir -p "$deployment"
cp -R "$sample" "$deployment/sample.zqibook"
book=$work/Sample.zqibook
cp -R "$sample" "$book"
# Whatever the program hands the desktop is recorded here.
printf '#!/bin/sh\necho "$@" >>"%s/opened.record"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"


out=$work/out.txt
: >"$out"
PATH="$work/bin:$PATH" "$program" --verbose --port "$(free_base)" "$book" >"$out" 2>&1 &
pid=$!
port=$(serving_port "$out" "$pid") || { cat "$out"; fail "the program ended before serving"; }
[ -n "$port" ] || { cat "$out"; fail "the program does not serve"; }
for _ in $(seq 1 600); do
  grep -q "is open" "$out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -qF "The book \"$book\" is open." "$out" || { cat "$out"; fail "the sample book on the command line was not opened"; }

# The sample page over a real HTTP client.
page=$work/page.png
status_code=
for _ in $(seq 1 100); do
  if command -v curl >/dev/null; then
    status_code=$(curl -s --max-time 20 -o "$page" -w '%{http_code}' \
      "http://127.0.0.1:$port/direct?1&d&document&1&612,792&sample" || true)
  elif exec 3<>"/dev/tcp/127.0.0.1/$port" 2>/dev/null; then
    printf 'GET /direct?1&d&document&1&612,792&sample HTTP/1.1\r\n\r\n' >&3
    timeout 20 cat <&3 >"$page" || true
    exec 3<&-
    head -c 200 "$page" | grep -aq "200 OK" && status_code=200
  fi
  [ "$status_code" = "200" ] && break
  sleep 0.1
done
[ "$status_code" = "200" ] || { cat "$out"; fail "the sample page was not served (status $status_code)"; }
grep -aq "PNG" "$page" || fail "the sample page is no PNG"

# While served: every socket of the program listens or talks to this host.
outgoing=$(outside_connections "$pid")
[ -z "$outgoing" ] || fail "the launch connected outside this host: $outgoing"
# No update poller and no update check among the program's threads.
threads=$(cat /proc/"$pid"/task/*/comm 2>/dev/null | sort | uniq -c || true)
if grep -qE "zq-update-(poll|check)" <<<"$threads"; then
  echo "$threads"
  fail "an update thread runs at launch"
fi

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { cat "$out"; fail "the program ended with status $status on SIGTERM"; }
[ ! -e "$work/opened.record" ] || { cat "$work/opened.record"; fail "the launch handed an address to the desktop"; }
# Verbose output prints every need-to-overload report; none is the manual
# locator's or the application menu's.
if grep -E "Need to overload selector: " "$out" |
  grep -E "selector: (KOT_make_shared_manual|KOT_show_manual|KOT_show_forums|KOT_show_chapter|KOT_show_help_for_controller|EX_show_)|class: (EX_App_Menu_UI|KOT_Manual_Page_Locator)"; then
  fail "the manual locator or the application menu is still declared"
fi
! grep -q "cannot load the main interface file" "$out" || fail "the main interface file did not load"
! grep -q "Layout object class not registered" "$out" || fail "an object of the main interface file was refused"
[ -n "${ZENTRAC_QUIET_KEEP:-}" ] && cp "$out" "$ZENTRAC_QUIET_KEEP"
echo "launched on the sample book: served over loopback only, no update thread, nothing opened, status 0"
