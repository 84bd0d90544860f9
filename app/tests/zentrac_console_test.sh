#!/usr/bin/env bash
# What the real program says on its terminal, and what its pages name:
# - a table file (CSV), a folder that is not a book and a path with
#   nothing at it, named on the command line, are each refused at start
#   with a line that names them and says why, and none is announced as
#   served; the book named beside them and the deployment folder's
#   "sample" are served;
# - without any address set, the error page (SVG form) and the login page
#   name no address, no placeholder and no sign-up link; set by the
#   settings, the support, contact and sign-up addresses appear;
# - an exit prints nothing without --verbose;
# - under `taskset -c 0,1` the program renders on 2 workers (--verbose
#   says how many).
#   zentrac_console_test.sh Zentrac sample-book
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
program=$1
sample=$2
use_work_folder zentrac_console
fail() { echo "$*"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$work/home"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config

# The reply of a direct request (head and body) into the file.
fetch() {
  curl -s -i --max-time 20 -o "$3" "http://127.0.0.1:$1/direct?$2" || true
}
status_of() { head -1 "$1" | tr -d '\r' | cut -d' ' -f2; }
# Waits until the program ends (at most a minute): its status.
stop() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=
  return "$status"
}

# ---- Books on the command line
root=$work/root
deployment=$root/Quorvel/Library/WebServer/Documents
mkdir -p "$deployment"
cp -R "$sample" "$deployment/sample.zqibook"
printf 'x,y\n1,2\n3,4\n' >"$work/data.csv"
mkdir -p "$work/notes"
echo "not a book" >"$work/notes/readme.txt"
cp -R "$sample" "$work/report.zqibook"
missing=$work/missing.zqibook
: >"$work/out.txt"
: >"$work/err.txt"
"$program" --run-root "$root" --port "$(free_base)" "$work/data.csv" "$work/notes" "$missing" \
  "$work/report.zqibook" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
port=$(serving_port "$work/out.txt" "$pid") || { cat "$work/out.txt" "$work/err.txt"; fail "the program does not serve"; }
for_each_refusal() {
  while IFS='|' read -r path reason; do
    grep -qF "The book \"$path\" could not be opened: $reason" "$work/err.txt" ||
      { cat "$work/err.txt"; fail "$path was not refused with its reason ($reason) on standard error"; }
  done <<EOF
$work/data.csv|it is a file, not a book
$work/notes|the folder is not a book
$missing|there is no file or folder at that path
EOF
}
for_each_refusal
for name in data notes missing; do
  grep -qF "serve it as the document \"$name\"" "$work/out.txt" "$work/err.txt" &&
    fail "the refused $name is announced as served"
done
grep -qF "The page-view servers serve it as the document \"report\"." "$work/out.txt" "$work/err.txt" ||
  { cat "$work/out.txt" "$work/err.txt"; fail "the book beside the refused ones is not served"; }
for book in report sample; do
  fetch "$port" "1&d&document&1&612,792&$book" "$work/$book.bin"
  [ "$(status_of "$work/$book.bin")" = 200 ] || fail "$book answers $(status_of "$work/$book.bin")"
  grep -aq "Content-Type: image/png" "$work/$book.bin" || fail "$book is no PNG"
done
fetch "$port" "1&d&document&1&612,792&data" "$work/data.bin"
[ "$(status_of "$work/data.bin")" = 404 ] || fail "the refused CSV answers $(status_of "$work/data.bin"), not 404"

# No address where none is set.
fetch "$port" "1&d&document&1011&800,200&no_such_book" "$work/missing.svg"
grep -aq "The document does not exist." "$work/missing.svg" || fail "the error page holds no message"
fetch "$port" "dru_version=1&image_maker=web&image_output_type=1007" "$work/login.html"
grep -aq "<title>Zentrac Login</title>" "$work/login.html" || fail "no login page"
for file in missing.svg login.html; do
  if grep -aE "Please email|\.invalid|mailto:|sign-up|sign up|next-generation|image_contact" "$work/$file"; then
    fail "$file names an address, a placeholder or marketing text though none is set"
  fi
done

# An exit says nothing.
lines=$(cat "$work/out.txt" "$work/err.txt" | wc -l)
stop || fail "the program ended with status $?"
[ "$(cat "$work/out.txt" "$work/err.txt" | wc -l)" = "$lines" ] ||
  { cat "$work/out.txt" "$work/err.txt"; fail "the exit printed lines"; }

# ---- The addresses set, on two processors, with --verbose
root2=$work/root2
mkdir -p "$root2/Configuration/Quorvel"
cat >"$root2/Configuration/Quorvel/Zentrac.defaults" <<'EOF'
# Quorvel defaults 1
s KOT_support_address help@zentrac-test.example
s DRU_web_contact_address desk@zentrac-test.example
s DRU_web_sign_up_address https://zentrac-test.example/join
EOF
# Pinned to processors 0 and 1 where this process may use both and no CPU
# quota of its control group allows fewer.
quota=$(python3 - <<'PY'
import math, os
try:
    group = next(l[3:].strip() for l in open("/proc/self/cgroup") if l.startswith("0::"))
except (OSError, StopIteration):
    group = ""
smallest = 0
while group.startswith("/"):
    try:
        quota, period = open("/sys/fs/cgroup" + group.rstrip("/") + "/cpu.max").read().split()
        if quota != "max":
            allowed = max(1, math.ceil(int(quota) / int(period)))
            smallest = allowed if not smallest else min(smallest, allowed)
    except (OSError, ValueError, ZeroDivisionError):
        pass
    if group == "/":
        break
    group = os.path.dirname(group)
print(smallest)
PY
)
pinned=()
if command -v taskset >/dev/null && [ "$(taskset -c 0,1 nproc 2>/dev/null)" = 2 ] && [ "$quota" = 0 -o "$quota" -ge 2 ]; then
  pinned=(taskset -c 0,1)
fi
: >"$work/out2.txt"
"${pinned[@]}" "$program" --verbose --run-root "$root2" --port "$(free_base)" >"$work/out2.txt" 2>"$work/err2.txt" &
pid=$!
port=$(serving_port "$work/out2.txt" "$pid") || { cat "$work/out2.txt" "$work/err2.txt"; fail "the second start does not serve"; }
if [ ${#pinned[@]} -gt 0 ]; then
  grep -qF "The page-view servers render on 2 workers each." "$work/out2.txt" ||
    { grep "render on" "$work/out2.txt"; fail "pinned to 2 processors, the program does not render on 2 workers"; }
fi
fetch "$port" "1&d&document&1011&800,200&no_such_book" "$work/missing2.svg"
grep -aqF "Please email help@zentrac-test.example with the following:" "$work/missing2.svg" ||
  fail "the error page does not name the support address set"
fetch "$port" "dru_version=1&image_maker=web&image_output_type=1007" "$work/login2.html"
for want in 'href="mailto:help@zentrac-test.example"' 'name="image_contact" value="desk@zentrac-test.example"' \
            'href="https://zentrac-test.example/join"'; do
  grep -aqF "$want" "$work/login2.html" || { cat "$work/login2.html"; fail "the login page lacks $want"; }
done
grep -aqE "\.invalid|next-generation" "$work/login2.html" && fail "the login page still names a placeholder"
stop || fail "the second start ended with status $?"
echo "books refused with their reasons, addresses only where set, a quiet exit, workers from the processors"
