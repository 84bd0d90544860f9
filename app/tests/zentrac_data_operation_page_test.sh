#!/usr/bin/env bash
# The book saved after a data operation of the function inspector, served
# by the real program and fetched with libcurl, against the page the editor
# library drew for the same book in its own process.
#   zentrac_data_operation_page_test.sh book_writer Zentrac Zentrac_page_fetch zentrac_graph_page_test.sh
set -euo pipefail
writer=$1
program=$2
fetch=$3
page_test=$4
work=$(mktemp -d /tmp/zentrac_data_operation_XXXXXX)
trap 'rm -rf "$work"' EXIT
"$writer" "$work" >"$work/writer.txt" 2>&1 || { cat "$work/writer.txt"; echo "the book was not written"; exit 1; }
"$page_test" "$program" "$work/data_operation.zqibook" "$fetch" "$work/data_operation_reference.png" data_operation
