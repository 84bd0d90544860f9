#!/usr/bin/env bash
# Starts the real program as a child with its own home and run root whose
# deployment folder holds the sample graph book, waits until its launch
# seeded the server preferences, finds the channel its page-view server
# listens on (9877 + k, the child's own listening socket), fetches page 1
# of the book with libcurl (status, content type, size and the reference
# image within a small tolerance), ends it with SIGTERM and checks that it
# exits with status 0. The book is served under its name (sample_graph
# unless a fifth argument names it).
#   zentrac_graph_page_test.sh Zentrac sample_graph.zqibook Zentrac_page_fetch reference.png [name]
set -euo pipefail
program=$1
book=$2
fetch=$3
reference=$4
name=${5:-sample_graph}
home=$(mktemp -d /tmp/zentrac_graph_XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
deployment=$home/data/Quorvel/Library/WebServer/Documents
mkdir -p "$deployment"
cp -R "$book" "$deployment/$name.zqibook"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$program" >"$home/out.txt" 2>&1 &
pid=$!
seeded=$home/data/Quorvel/Server/Preferences/server.zqidefinition
port=
for _ in $(seq 1 900); do
  kill -0 "$pid" 2>/dev/null || break
  if [ -f "$seeded" ]; then
    # The child's own listening TCP port in the server's channel range
    # (none yet is no error: the loop waits).
    port=$(ss -ltnpH 2>/dev/null | grep "pid=$pid," | awk '{print $4}' | sed 's/.*://' |
           awk '$1 >= 9877 && $1 < 9877 + 64' | sort -n | head -1 || true)
    [ -n "$port" ] && break
  fi
  sleep 0.1
done
[ -n "$port" ] || { cat "$home/out.txt"; echo "the page-view server of the child did not listen"; exit 1; }
echo "page-view server on channel $((port - 9877)) (port $port)"
status=0
"$fetch" "http://127.0.0.1:$port/direct?1&d&document&1&612,792&$name" 612 792 "$reference" \
  "$home/page.png" || status=$?
kill -TERM "$pid"
exit_status=0
wait "$pid" || exit_status=$?
pid=
[ "$status" -eq 0 ] || { tail -20 "$home/out.txt"; echo "the graph page does not match"; exit 1; }
[ "$exit_status" -eq 0 ] || { echo "Zentrac ended with status $exit_status"; exit 1; }
echo "1 passed, 0 failed"
