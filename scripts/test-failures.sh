#!/usr/bin/env bash
# test-failures.sh <build dir>: for each test of the last ctest run there
# that did not pass, its name, its shuffle seed and the lines of its output
# that say what went wrong (a failed expectation with the lines after it,
# a sanitizer's report, a crash), kept short so that a view of a long log's
# last lines still holds them.
set -euo pipefail
log="${1:?build dir}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || { echo "no test log at $log"; exit 0; }
awk '
  function flush(   i, shown) {
    if (name == "" || passed) return
    print "--- " name (seed != "" ? "  (GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=" seed ")" : "")
    shown = 0
    for (i = 1; i <= n && shown < 40; i++) {
      if (keep[i]) { print "  " buf[i]; shown++ }
    }
    if (shown == 0) for (i = (n > 15 ? n - 15 : 1); i <= n; i++) print "  " buf[i]
  }
  /^[0-9]+\/[0-9]+ Test: / { flush(); name = $3; seed = ""; n = 0; passed = 0; delete buf; delete keep; next }
  /^Test Passed\./ { passed = 1; next }
  {
    buf[++n] = $0
    if (match($0, /seed of [0-9]+/)) seed = substr($0, RSTART + 8, RLENGTH - 8)
    if ($0 ~ /(: Failure$|^\[  FAILED  \]|runtime error:|ERROR: [A-Za-z]+Sanitizer|^SUMMARY: |Segmentation fault|terminate called|Assertion .* failed)/)
      for (i = n; i <= n + 4; i++) keep[i] = 1
  }
  END { flush() }
' "$log"
