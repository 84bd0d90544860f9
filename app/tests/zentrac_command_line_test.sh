#!/usr/bin/env bash
# The real program's command line and what a start leaves behind:
# --help and --version print and exit 0, an unknown option prints the
# usage and exits 2; two instances on different --port values both serve
# (each says where on its "Serving" line, and each answers there itself); a
# start whose base port and every channel after it are taken says so on
# standard error and exits non-zero; the error page of a missing book has
# its message drawn (dark pixels where the text goes; its SVG form, when
# served, holds the text); --verbose prints the developer notices a start
# keeps quiet otherwise; a book named by bare name that is not there is
# reported; a start with
# --run-root, with HOME, XDG_* and TMPDIR pointed at other empty folders,
# leaves files only in the run root after SIGTERM (the untitled book's
# backstore removed); SIGHUP ends the program like SIGTERM, with status 0;
# --add-account with a name that can never be an account refuses it
# without reading the password.
#   zentrac_command_line_test.sh Zentrac Zentrac_page_compare
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
program=$1
compare=$2
work=$(mktemp -d /tmp/zentrac_command_line_XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Every folder the program could write outside its run root: empty, and
# checked at the end.
mkdir -p "$work/home" "$work/data" "$work/config" "$work/cache" "$work/runtime" "$work/tmp"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp


# ---- Options that end at once
"$program" --help >"$work/help.txt" 2>&1 || fail "--help exited with $?"
grep -q "^Usage: Zentrac" "$work/help.txt" || fail "--help printed no usage"
grep -q -- "--run-root" "$work/help.txt" || fail "--help names no --run-root"
"$program" --version >"$work/version.txt" 2>&1 || fail "--version exited with $?"
grep -qE "^Zentrac [0-9]+\.[0-9]+\.[0-9]+$" "$work/version.txt" || fail "--version printed '$(cat "$work/version.txt")'"
status=0
"$program" --no-such-option >"$work/unknown.txt" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited with $status"
grep -q "unknown option: --no-such-option" "$work/unknown.txt" && grep -q "^Usage:" "$work/unknown.txt" ||
  fail "an unknown option printed '$(cat "$work/unknown.txt")'"
for bad in "--port" "--port 0" "--port 70000" "--port x1"; do
  status=0
  # shellcheck disable=SC2086
  "$program" $bad >"$work/bad.txt" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "'$bad' exited with $status"
done
# Nothing of that started anything.
[ -z "$(find "$work/home" "$work/data" "$work/config" "$work/cache" "$work/tmp" -mindepth 1 | head -1)" ] ||
  fail "an option that ends at once wrote files"

# A page whose drawing still sends developer notices: a perspective chart.
notice_page="1&d&chart&1&200,150&chart_type=9&data_values=1%202%203%204%205%206"
# Starts the program in the background; its output goes to $2.
start() {
  local out=$1
  shift
  "$program" "$@" >"$out" 2>&1 &
  pids+=($!)
}
# The reply of the direct request on the port, into the file.
fetch() {
  local port=$1 request=$2 file=$3
  exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET /direct?%s HTTP/1.1\r\n\r\n' "$request" >&3
  timeout 20 cat <&3 >"$file" || true
  exec 3<&-
}

# ---- Two instances, each on its own --port and run root
# The ports were free when picked; another program on the machine may take
# one before an instance binds it (the instance then says "Port N is
# taken" and serves on its next channel): that start is tried again on a
# new pick, and only an instance that moved without such a reason fails.
# The second also names two books by bare name that are not there (with
# and without the book extension): each is reported, as a path would be.
missing_named=zq_no_such_book_$$.zqibook
missing_bare=zq_no_such_book_$$
for attempt in 1 2 3 4 5; do
  base1=$(free_base)
  base2=$((base1 + 40))
  start "$work/one.txt" --port "$base1" --run-root "$work/root1"
  pid1=${pids[-1]}
  start "$work/two.txt" --port "$base2" --run-root "$work/root2" "$missing_named" "$missing_bare"
  pid2=${pids[-1]}
  port1=$(serving_port "$work/one.txt" "$pid1") || { cat "$work/one.txt"; fail "the first instance does not serve"; }
  port2=$(serving_port "$work/two.txt" "$pid2") || { cat "$work/two.txt"; fail "the second instance does not serve"; }
  [ "$port1" = "$base1" ] && [ "$port2" = "$base2" ] && break
  grep -q "Port $base1 is taken" "$work/one.txt" || [ "$port1" = "$base1" ] ||
    fail "the first instance serves on $port1, not $base1"
  grep -q "Port $base2 is taken" "$work/two.txt" || [ "$port2" = "$base2" ] ||
    fail "the second instance serves on $port2, not $base2"
  [ "$attempt" -lt 5 ] || fail "another program took the picked ports five times"
  kill -TERM "$pid1" "$pid2"
  wait "$pid1" "$pid2" || true
  pids=()
done
grep -qF "Serving Zentrac on http://127.0.0.1:$base1/ and http://[::1]:$base1/" "$work/one.txt" ||
  grep -qF "Serving Zentrac on http://127.0.0.1:$base1/" "$work/one.txt" || fail "the serving line reads wrong"
# Each port is this instance's own listening socket, and it answers.
if command -v ss >/dev/null; then
  ss -ltnpH 2>/dev/null | grep "pid=$pid1," | grep -q ":$port1 " || fail "port $port1 is not the first instance's"
  ss -ltnpH 2>/dev/null | grep "pid=$pid2," | grep -q ":$port2 " || fail "port $port2 is not the second instance's"
fi
fetch "$port1" "1&d&error&1&200,100" "$work/error1.bin"
fetch "$port2" "1&d&error&1&200,100" "$work/error2.bin"
head -c 200 "$work/error1.bin" | grep -aq "200 OK" || fail "the first instance did not answer"
head -c 200 "$work/error2.bin" | grep -aq "200 OK" || fail "the second instance did not answer"
for name in "$missing_named" "$missing_bare"; do
  grep -qF "The book \"$name\" could not be opened: there is no file or folder at that path." "$work/two.txt" ||
    { cat "$work/two.txt"; fail "the missing book $name named on the command line was not reported"; }
done
# A missing book answers 404 with its page: the request line and "The
# document does not exist." from the top left corner down, inset from the
# edges, the rest of the page blank.
fetch "$port1" "1&d&document&1&300,100&no_such_book" "$work/missing.bin"
head -c 200 "$work/missing.bin" | grep -aq "404 Not Found" || fail "the missing book does not answer 404"
head -c 400 "$work/missing.bin" | grep -aq "Content-Type: image/png" || fail "the missing book's page is no PNG"
"$compare" --dark "$work/missing.bin" 0 0 300 56 40 || fail "the missing book's page draws no message"
"$compare" --dark "$work/missing.bin" 0 60 300 100 1 && fail "the missing book's page is dark where nothing is written"
"$compare" --dark "$work/missing.bin" 0 0 5 100 1 && fail "the missing book's message has no margin"
# Its SVG form holds the message as text.
fetch "$port1" "1&d&document&1011&300,100&no_such_book" "$work/missing_svg.bin"
head -c 200 "$work/missing_svg.bin" | grep -aq "404 Not Found" || fail "the missing book's SVG does not answer 404"
grep -aq "The document does not exist." "$work/missing_svg.bin" || fail "the missing book's SVG page holds no message"
# Quiet by default: no developer notices, not even for a page whose parts
# still send them (a perspective chart); --verbose prints them.
fetch "$port1" "$notice_page" "$work/notice1.bin"
grep -q "Need to overload selector" "$work/one.txt" && fail "need-to-overload notices printed without --verbose"
grep -qE "^(Need to (implement selector|fix algorithm in selector)|Warning for algorithm in selector): " \
  "$work/one.txt" "$work/two.txt" && fail "developer notices printed without --verbose"
# SIGTERM ends one, SIGHUP the other; both save and exit 0.
kill -TERM "$pid1"
status=0
wait "$pid1" || status=$?
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with $status"
kill -HUP "$pid2"
status=0
wait "$pid2" || status=$?
[ "$status" -eq 0 ] || fail "SIGHUP ended the program with $status"
pids=()
for root in "$work/root1" "$work/root2"; do
  [ -f "$root/Quorvel/Server/Preferences/server.zqidefinition" ] || fail "no server preferences in $root"
  [ -f "$root/Quorvel/Library/ZQI/QuorvelBuilder/EX_Document_Manager" ] || fail "no exit save in $root"
  [ -z "$(find "$root/Temporary" -mindepth 1 | head -1)" ] || fail "the untitled backstore stayed in $root"
done
# Only the run roots hold files.
left=$(find "$work/home" "$work/data" "$work/config" "$work/cache" "$work/runtime" "$work/tmp" -mindepth 1 | head -5)
[ -z "$left" ] || fail "files outside the run root: $left"

# ---- --verbose: the developer notices print
start "$work/verbose.txt" --verbose --port "$(free_base)" --run-root "$work/root5"
pid5=${pids[-1]}
port5=$(serving_port "$work/verbose.txt" "$pid5") || { cat "$work/verbose.txt"; fail "the verbose start does not serve"; }
# The start itself sends none: the view widget answers its editor.
grep -q "Need to overload selector: KOT_editor_for_inspector:" "$work/verbose.txt" &&
  fail "the view widget's editor notice printed at the start"
fetch "$port5" "$notice_page" "$work/notice5.bin"
kill -TERM "$pid5"
wait "$pid5" || fail "the verbose start ended with $?"
pids=()
grep -q "Need to overload selector" "$work/verbose.txt" || fail "--verbose printed no need-to-overload notice"

# ---- Every channel of the base port taken: an error and a non-zero exit
# The ports are picked and held by one process, so no other program can
# take one between the pick and the hold; a pick of which a port is taken
# already is dropped for a new one.
python3 - "$program" "$work/root3" <<'PY' || fail "a taken port did not end the program with an error"
import random, socket, subprocess, sys
program, root = sys.argv[1], sys.argv[2]
for _ in range(200):
    base = random.randrange(20000, 60000)
    held = []
    try:
        for port in range(base, base + 33):
            s = socket.socket()
            held.append(s)
            s.bind(("127.0.0.1", port))
            s.listen()
        break
    except OSError:
        for s in held:
            s.close()
else:
    sys.exit("no 33 free ports to hold")
run = subprocess.run([program, "--port", str(base), "--run-root", root], capture_output=True, text=True,
                     timeout=60)
print(run.stdout + run.stderr)
sys.exit(0 if run.returncode != 0 and "cannot listen" in run.stderr and "Serving" not in run.stdout else 1)
PY
# The base port taken alone: the next channel serves and the line says so.
# The holder picks the port it holds (a free one whose next channels are
# free too, tried again on a new pick when any is taken) and says which.
python3 -c "
import random, socket, sys, time
for _ in range(200):
    base = random.randrange(20000, 60000)
    try:
        s = socket.socket(); s.bind(('127.0.0.1', base)); s.listen()
    except OSError:
        s.close(); continue
    free = True
    for port in range(base + 1, base + 33):
        probe = socket.socket()
        try:
            probe.bind(('127.0.0.1', port))
        except OSError:
            free = False
        probe.close()
    if free:
        break
    s.close()
else:
    sys.exit('no port to hold')
print('held', base, flush=True); time.sleep(30)" >"$work/holder.txt" &
holder=$!
pids+=($holder)
for _ in $(seq 1 100); do grep -q held "$work/holder.txt" && break; sleep 0.1; done
base4=$(sed -n 's/^held //p' "$work/holder.txt")
[ -n "$base4" ] || fail "no port to hold"
start "$work/four.txt" --port "$base4" --run-root "$work/root4"
pid4=${pids[-1]}
port4=$(serving_port "$work/four.txt" "$pid4") || { cat "$work/four.txt"; fail "no channel served"; }
[ "$port4" -gt "$base4" ] || fail "served on the taken port $port4"
grep -q "Port $base4 is taken" "$work/four.txt" || fail "the line does not say the port is taken"
kill -TERM "$pid4"
wait "$pid4" || true
kill -KILL "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
pids=()
# ---- An account name that can never be one: refused before the
# password is read (what waits on standard input stays unread)
mkfifo "$work/password.fifo"
exec 6<>"$work/password.fifo"
printf 'Some-pass1\n' >&6
status=0
"$program" --run-root "$work/root6" --add-account ../x <"$work/password.fifo" >"$work/refused.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$work/refused.txt"; fail "--add-account ../x exited with $status"; }
grep -qF "Account ../x: the account name \"../x\" must be a single name" "$work/refused.txt" ||
  { cat "$work/refused.txt"; fail "--add-account ../x did not say why"; }
left=
read -r -t 10 -u 6 left || true
exec 6>&-
[ "$left" = "Some-pass1" ] || fail "--add-account ../x read the password before refusing the name"
[ ! -e "$work/root6/Quorvel/Server/x" ] || fail "--add-account ../x made a folder outside the users folder"
echo "1 passed, 0 failed"
