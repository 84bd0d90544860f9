#!/usr/bin/env bash
# Starts the real program with its own home and run root, waits until its
# launch seeded the server preferences, fetches a page over loopback from
# the page-view server it started and page 1 of the sample book from its
# deployment folder (compared with the reference image), ends it with
# SIGINT and checks that it exits with status 0; a book path that does not
# exist is reported. A second run opens a book named on the command line
# and ends on SIGTERM, with status 0 as well. Each run takes a base port that
# is free (--port) and talks to the port its own "Serving" line names.
#   zentrac_run_test.sh Zentrac [sample-book page-compare reference.png]
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
program=$1
sample=${2:-}
compare=${3:-}
reference=${4:-}
home=$(mktemp -d /tmp/zentrac_run_XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
# The run root's deployment folder holds the sample book, as scripts/run.sh
# places it.
if [ -n "$sample" ]; then
  deployment=$home/data/Quorvel/Library/WebServer/Documents
  mkdir -p "$deployment"
  cp -R "$sample" "$deployment/sample.zqibook"
fi
# The launch record: each engine start-up with its phase, run mode and the
# initialisers it ran, then the servers' listening.
export ZENTRAC_LAUNCH_RECORD=$home/launch.record
# Leaks are the unit tests' to find; here only the exit status counts.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$program" --port "$(free_base)" "$home/no-such-book" >"$home/out.txt" 2>&1 &
pid=$!
port=$(serving_port "$home/out.txt" "$pid") || { cat "$home/out.txt"; echo "the program does not serve"; exit 1; }
seeded=$home/data/Quorvel/Server/Preferences/server.zqidefinition
for _ in $(seq 1 600); do
  [ -f "$seeded" ] && grep -q "no-such-book" "$home/out.txt" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
# The error maker's page over the default server's loopback port, sent as a
# header-less direct request and answered with a raw HTTP reply.
reply=$home/reply.bin
for _ in $(seq 1 600); do
  if exec 3<>"/dev/tcp/127.0.0.1/$port" 2>/dev/null; then
    printf 'GET /direct?1&d&error&1&200,100 HTTP/1.1\r\n\r\n' >&3
    timeout 20 cat <&3 >"$reply" || true
    exec 3<&-
    break
  fi
  sleep 0.1
done
# Page 1 of the sample book, at its own size, over a direct request.
page=$home/page.bin
if [ -n "$sample" ] && exec 3<>"/dev/tcp/127.0.0.1/$port" 2>/dev/null; then
  printf 'GET /direct?1&d&document&1&612,792&sample HTTP/1.1\r\n\r\n' >&3
  timeout 20 cat <&3 >"$page" || true
  exec 3<&-
fi
# Nothing is fetched at launch: while the sample page is served, every
# socket of the program listens or talks to this host (no update poll, no
# login, no name look-up).
outgoing=$(outside_connections "$pid")
kill -INT "$pid"
status=0
wait "$pid" || status=$?
cat "$home/out.txt"
[ "$status" -eq 0 ] || { echo "Zentrac ended with status $status"; exit 1; }
grep -q "KOT_server_type = .*2;" "$seeded" || { echo "no default server preferences in the run root"; exit 1; }
grep -q "no-such-book" "$home/out.txt" || { echo "the missing book was not reported"; exit 1; }
[ -z "$outgoing" ] || { echo "the launch connected outside this host: $outgoing"; exit 1; }
# The engine's start-up ran once, in phase 1 with run mode 2 (every
# initialiser then; none at a later start), before the first server
# listened.
record=$home/launch.record
[ -f "$record" ] || { echo "no launch record"; exit 1; }
cat "$record"
acting=$(grep -c "^engine start-up phase 1 run mode 2 initialisers [1-9]" "$record" || true)
[ "$acting" -eq 1 ] || { echo "the engine start-up ran $acting times with work to do"; exit 1; }
! grep -q "^engine start-up phase [^1]" "$record" || { echo "an engine start-up in another phase"; exit 1; }
! grep "^engine start-up" "$record" | grep -vq " run mode 2 " || { echo "an engine start-up in another run mode"; exit 1; }
first_start=$(grep -n "^engine start-up" "$record" | head -1 | cut -d: -f1)
first_listen=$(grep -n "^server listening on port" "$record" | head -1 | cut -d: -f1)
[ -n "$first_listen" ] || { echo "no server listening in the launch record"; exit 1; }
[ "$first_start" -lt "$first_listen" ] || { echo "a server listened before the engine start-up"; exit 1; }
# The perspective library's start-up ran its 48 initialisers once, right
# after the engine's and before the first server listened.
depth_acting=$(grep -c "^perspective start-up phase 1 run mode 2 initialisers 48$" "$record" || true)
[ "$depth_acting" -eq 1 ] || { echo "the perspective start-up ran its initialisers $depth_acting times"; exit 1; }
! grep "^perspective start-up" "$record" | grep -vq " initialisers \(0\|48\)$" || { echo "a partial perspective start-up"; exit 1; }
depth_start=$(grep -n "^perspective start-up" "$record" | head -1 | cut -d: -f1)
[ "$first_start" -lt "$depth_start" ] && [ "$depth_start" -lt "$first_listen" ] || { echo "the perspective start-up is out of order"; exit 1; }
# The editor library's start-up ran its 156 initialisers once, in phase 1,
# after the perspective library's and before the first server listened.
editor_acting=$(grep -c "^editor start-up phase 1 initialisers 156$" "$record" || true)
[ "$editor_acting" -eq 1 ] || { echo "the editor start-up ran its initialisers $editor_acting times"; exit 1; }
! grep "^editor start-up" "$record" | grep -vq " initialisers \(0\|156\)$" || { echo "a partial editor start-up"; exit 1; }
editor_start=$(grep -n "^editor start-up phase 1 " "$record" | head -1 | cut -d: -f1)
[ "$depth_start" -lt "$editor_start" ] && [ "$editor_start" -lt "$first_listen" ] || { echo "the editor start-up is out of order"; exit 1; }
head -c 200 "$reply" | grep -aq "200 OK" || { echo "no page from the page-view server"; exit 1; }
head -c 400 "$reply" | grep -aq "Content-Type: image/png" || { echo "the page is no PNG"; exit 1; }
grep -aq "PNG" "$reply" || { echo "the reply holds no PNG image"; exit 1; }
if [ -n "$sample" ]; then
  head -c 200 "$page" | grep -aq "200 OK" || { echo "no sample page from the page-view server"; exit 1; }
  head -c 400 "$page" | grep -aq "Content-Type: image/png" || { echo "the sample page is no PNG"; exit 1; }
  "$compare" "$page" "$reference" || { echo "the sample page does not match the reference"; exit 1; }
fi
# A book on the command line opens (as the engine's graphic document) as
# the launch's document; a SIGTERM ends the program with status 0 and
# leaves the book as it was.
if [ -n "$sample" ]; then
  rm -f "$home/launch.record"
  book=$home/Mine.zqibook
  cp -R "$sample" "$book"
  before=$(cd "$book" && find . -type f -exec md5sum {} + | sort)
  # A recording xdg-open first on PATH: the launch opens nothing.
  mkdir -p "$home/bin"
  printf '#!/bin/sh\necho "$@" >>"%s/opened.record"\n' "$home" >"$home/bin/xdg-open"
  chmod +x "$home/bin/xdg-open"
  # With the developer notices, so the checks below for notices that must
  # not come see them when they do.
  PATH="$home/bin:$PATH" "$program" --verbose --port "$(free_base)" "$book" >"$home/out2.txt" 2>&1 &
  pid=$!
  port=$(serving_port "$home/out2.txt" "$pid") || { cat "$home/out2.txt"; echo "the second run does not serve"; exit 1; }
  for _ in $(seq 1 600); do
    grep -q "is open" "$home/out2.txt" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  # With the book open in its window, the server still serves the sample page.
  page2=$home/page2.bin
  for _ in $(seq 1 600); do
    if exec 3<>"/dev/tcp/127.0.0.1/$port" 2>/dev/null; then
      printf 'GET /direct?1&d&document&1&612,792&sample HTTP/1.1\r\n\r\n' >&3
      timeout 20 cat <&3 >"$page2" || true
      exec 3<&-
      break
    fi
    sleep 0.1
  done
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  cat "$home/out2.txt"
  [ "$status" -eq 0 ] || { echo "Zentrac ended with status $status on SIGTERM"; exit 1; }
  grep -qF "The book \"$book\" is open." "$home/out2.txt" || { echo "the book on the command line was not opened"; exit 1; }
  # The book is the launch's document: no standard document opens beside it.
  if grep -q "Standard default document" "$home/out2.txt"; then echo "a standard document opened beside the book"; exit 1; fi
  ! grep -q "Need to set KOT_window" "$home/out2.txt" || { echo "the book's document has no window"; exit 1; }
  # Its window's controller is connected: no operation of the controller is
  # reported as still to be provided.
  ! grep -E "Need to overload selector: (KOTN_connect_controls|get_KOTN_window|get_KOTN_page_view|set_KOTN_document:|KOT_refresh_for_selection)" \
    "$home/out2.txt" || { echo "the book's window has no controller"; exit 1; }
  # The launch makes the manual page locator itself: no report that it is
  # still to be provided.
  ! grep -q "KOT_make_shared_manual_locator" "$home/out2.txt" || { echo "the manual locator was not made"; exit 1; }
  # The main interface file loads whole: its managers are made and the
  # Inspector item reaches the application delegate.
  ! grep -q "cannot load the main interface file" "$home/out2.txt" || { echo "the main interface file did not load"; exit 1; }
  ! grep -q "get_EX_inspector_menu_item" "$home/out2.txt" || { echo "the Inspector item was not handed over"; exit 1; }
  [ ! -e "$home/opened.record" ] || { cat "$home/opened.record"; echo "the launch opened an address"; exit 1; }
  # The whole main interface file loads, the application menu included.
  ! grep -q "Need to overload selector: EX_show" "$home/out2.txt" || { echo "an application menu action is missing"; exit 1; }
  ! grep -q "Layout object class not registered" "$home/out2.txt" || { echo "a menu manager was refused"; exit 1; }
  head -c 200 "$page2" | grep -aq "200 OK" || { echo "no sample page while the book is open"; exit 1; }
  "$compare" "$page2" "$reference" || { echo "the sample page does not match the reference while the book is open"; exit 1; }
  after=$(cd "$book" && find . -type f -exec md5sum {} + | sort)
  [ "$before" = "$after" ] || { echo "an unchanged book was written at termination"; exit 1; }
fi
echo "1 passed, 0 failed"
