#!/usr/bin/env bash
# Starts the real program as a child with its own home and run root whose
# deployment folder holds the sample graph book, on a free base port, waits
# for its "Serving" line and checks that the port it names is the child's own
# listening socket, fetches page 1
# of the book with libcurl (status, content type, size and the reference
# image within a small tolerance), ends it with SIGTERM and checks that it
# exits with status 0. The book is served under its name (sample_graph
# unless a fifth argument names it). With a sixth argument, an SVG fetch
# program, the page is fetched as SVG (output type 1011) and checked too.
# When ZENTRAC_PAGE_FETCHES names a list, its fetches are made instead of
# page 1's, one a line: "<query item> <size> <width> <height> <reference>
# [<allowed> <slack>]", the reference "missing" for a page the book must not
# have (the program says so) and "@reference" for the fourth argument.
# The launch record must show the perspective library started once, in
# the launch order.
#   zentrac_graph_page_test.sh Zentrac sample_graph.zqibook Zentrac_page_fetch reference.png [name [svg_fetch]]
set -euo pipefail
program=$1
book=$2
fetch=$3
reference=$4
name=${5:-sample_graph}
svg_fetch=${6:-}
home=$(mktemp -d /tmp/zentrac_graph_XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
# Every folder the child writes is its own: its temporary folder too (the
# backstore of the untitled book its launch opens, the private folder of
# the copy service's contents file, named the same by every program of the
# user), which is otherwise the machine's /tmp, shared with every other
# program and test running meanwhile.
mkdir -p "$home/cache" "$home/tmp"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache TMPDIR=$home/tmp
deployment=$home/data/Quorvel/Library/WebServer/Documents
mkdir -p "$deployment"
cp -R "$book" "$deployment/$name.zqibook"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The launch record: the start-ups of the engine and of the perspective
# library, then the servers' listening.
export ZENTRAC_LAUNCH_RECORD=$home/launch.record
# A base port free now (with room for the channels after it); the child
# names the port it serves on in its "Serving" line.
base=$(python3 -c '
import random, socket
for _ in range(200):
    base, held = random.randrange(20000, 60000), []
    try:
        for port in range(base, base + 33):
            s = socket.socket(); s.bind(("127.0.0.1", port)); held.append(s)
        print(base); break
    except OSError: pass
    finally:
        for s in held: s.close()')
# The output file exists before the child starts: the child opens it only
# once it runs, and on a loaded machine the first look below may come
# before that (a missing file made the look fail and end the test).
: >"$home/out.txt"
"$program" --port "$base" >>"$home/out.txt" 2>&1 &
pid=$!
port=
# The "Serving" line is looked for before the child's life, so that a line
# written just before the child ended is still found (the fetches then say
# what went wrong).
for _ in $(seq 1 900); do
  port=$(sed -n 's|^Serving Zentrac on http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$home/out.txt" | head -1)
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  cat "$home/out.txt"
  if ! kill -0 "$pid" 2>/dev/null; then
    child_status=0
    wait "$pid" || child_status=$?
    pid=
    echo "the child ended with status $child_status before it served"
  fi
  echo "the page-view server of the child did not listen"
  exit 1
fi
# The port is the child's own listening socket.
if command -v ss >/dev/null; then
  # One reader of the whole list: a reader that stops at the first match
  # would leave the writer before it a broken pipe, which pipefail counts.
  listening=$(ss -ltnpH 2>/dev/null || true)
  awk -v child="pid=$pid," -v port=":$port " 'index($0, child) && index($0, port) { found = 1 } END { exit !found }' \
    <<<"$listening" || { echo "$listening"; echo "port $port is not the child's"; exit 1; }
fi
echo "page-view server on channel $((port - base)) (port $port)"
status=0
fetches=0
if [ -n "${ZENTRAC_PAGE_FETCHES:-}" ]; then
  while read -r item size width height page_reference allowed slack; do
    [ -n "$item" ] || continue
    url="http://127.0.0.1:$port/direct?1&d&document&1&$size&$name&$item"
    fetches=$((fetches + 1))
    if [ "$page_reference" = missing ]; then
      # The reply is the error page, as not found (the program's log names
      # the missing page only with --verbose).
      answer=$(curl -sS --max-time 60 -o "$home/missing.reply" -w '%{http_code}' "$url") || { status=1; break; }
      [ "$answer" = 404 ] || { echo "$item: a missing page answered $answer, not 404"; status=1; break; }
      echo "$item: missing, as it should be"
      continue
    fi
    [ "$page_reference" = @reference ] && page_reference=$reference
    echo "$item:"
    "$fetch" "$url" "$width" "$height" "$page_reference" "$home/page.png" ${allowed:+"$allowed" "$slack"} || { status=1; break; }
  done <"$ZENTRAC_PAGE_FETCHES"
  [ "$fetches" -gt 0 ] || { echo "no fetches listed"; status=1; }
else
  fetches=1
  "$fetch" "http://127.0.0.1:$port/direct?1&d&document&1&612,792&$name" 612 792 "$reference" \
    "$home/page.png" || status=$?
fi
if [ "$status" -eq 0 ] && [ -n "$svg_fetch" ]; then
  "$svg_fetch" "http://127.0.0.1:$port/direct?1&d&document&1011&612,792&$name" "$home/page.svg" || status=$?
fi
# A child that ended by itself meanwhile is reported with its status and
# output (sending it the signal would fail and end the test unexplained).
ended_early=
kill -0 "$pid" 2>/dev/null || ended_early=1
[ -n "$ended_early" ] || kill -TERM "$pid" 2>/dev/null || ended_early=1
exit_status=0
wait "$pid" || exit_status=$?
pid=
if [ -n "$ended_early" ]; then
  tail -20 "$home/out.txt"
  echo "Zentrac ended by itself with status $exit_status before it was told to"
  exit 1
fi
[ "$status" -eq 0 ] || { tail -20 "$home/out.txt"; echo "the graph page does not match"; exit 1; }
[ "$exit_status" -eq 0 ] || { echo "Zentrac ended with status $exit_status"; exit 1; }
# The perspective library started once, all 48 initialisers, after the
# engine and before the first server listened.
record=$home/launch.record
[ -f "$record" ] || { echo "no launch record"; exit 1; }
depth_acting=$(grep -c "^perspective start-up phase 1 run mode 2 initialisers 48$" "$record" || true)
[ "$depth_acting" -eq 1 ] || { cat "$record"; echo "the perspective start-up ran its initialisers $depth_acting times"; exit 1; }
engine_line=$(grep -n "^engine start-up" "$record" | head -1 | cut -d: -f1)
depth_line=$(grep -n "^perspective start-up" "$record" | head -1 | cut -d: -f1)
listen_line=$(grep -n "^server listening on port" "$record" | head -1 | cut -d: -f1)
[ -n "$engine_line" ] && [ -n "$listen_line" ] && [ "$engine_line" -lt "$depth_line" ] && [ "$depth_line" -lt "$listen_line" ] ||
  { cat "$record"; echo "the perspective start-up is out of the launch order"; exit 1; }
[ -n "$svg_fetch" ] && fetches=$((fetches + 1))
echo "$fetches passed, 0 failed"
