#!/usr/bin/env bash
# Where the minutes go: the phase times of the last CI run (ci-times.txt,
# written by .ci/run) and, for each build folder given (default: build and
# build-asan), the total compile time and the slowest steps from ninja's log.
#   scripts/build-times.sh [build folder...] [-n count]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
count=15
dirs=()
while [ $# -gt 0 ]; do
  case $1 in
    -n) count=$2; shift 2 ;;
    *) dirs+=("$1"); shift ;;
  esac
done
[ ${#dirs[@]} -eq 0 ] && dirs=("$top/build" "$top/build-asan")

if [ -f "$top/ci-times.txt" ]; then
  echo "== CI phases (last run of .ci/run)"
  cat "$top/ci-times.txt"
fi
for d in "${dirs[@]}"; do
  log=$d/.ninja_log
  [ -f "$log" ] || continue
  echo "== $d: steps of the last build, slowest first (seconds)"
  # Ninja's log keeps every step it ever ran; the last entry of each output
  # is the one that counts.
  awk -v n="$count" 'NR > 1 { t[$4] = ($2 - $1) / 1000 }
    END {
      for (o in t) {
        sum += t[o]
        if (o ~ /\.o$/) comp += t[o]; else other += t[o]
        if (o ~ /\/tests\//) tests += t[o]
      }
      printf "compile %.0f s, link and other %.0f s, of which test programs %.0f s (summed over jobs)\n", comp, other, tests
      for (o in t) printf "%8.1f  %s\n", t[o], o | "sort -rn | head -" n
    }' "$log"
done
