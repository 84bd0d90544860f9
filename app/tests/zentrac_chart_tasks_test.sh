#!/usr/bin/env bash
# The chart tasks window on the real program: started with the plain word
# EX_show_chart_tasks, the general preferences make the chart tasks window's
# real controller and show it once launched; asked to quit (SIGTERM) the
# program tells the controller to prepare for a modal session and ends
# with status 0. No need-to-overload line (printed with --verbose) names
# the chart tasks window or its steps.
#   zentrac_chart_tasks_test.sh Zentrac
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
program=$1
use_work_folder zentrac_chart_tasks
fail() { echo "$*"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$work/home" "$work/data" "$work/config" "$work/cache" "$work/runtime" "$work/tmp"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
out=$work/out
"$program" --verbose --port "$port" --run-root "$work/root" EX_show_chart_tasks >"$out" 2>&1 &
pid=$!
for _ in $(seq 1 900); do
  grep -q "^Serving Zentrac on " "$out" && break
  kill -0 "$pid" 2>/dev/null || { cat "$out"; fail "the program ended before serving"; }
  sleep 0.1
done
grep -q "^Serving Zentrac on " "$out" || { cat "$out"; fail "the program does not serve"; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { cat "$out"; fail "the program ended with status $status"; }
grep -q "^Chart tasks: prepared for the end of the run\.$" "$out" || { cat "$out"; fail "the chart tasks window was not told"; }
if grep -E "Need to overload selector: (EX_prepare_for_modal_session|EX_show_window:|EX_forward_current_controller:|EX_make_controllers|EX_switch_to_new_controller:|EX_update_project_header|EX_make_toolbar)" "$out"; then
  fail "a step of the chart tasks window is still declared"
fi
if grep -E "Need to overload.*(EX_Chart_Tasks_UI|EX_Tasks_UI|EX_Toolbar_Delegate)" "$out"; then
  fail "the chart tasks window's controller reports a declared operation"
fi
echo "chart tasks window made, shown and prepared at the end"
