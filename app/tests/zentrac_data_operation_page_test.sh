#!/usr/bin/env bash
# A book saved after an inspector's change (a data operation of the
# function inspector, a colour-map change of the point-map inspector, a
# bar chart built through the table inspector or a page moved through the
# page inspector's pages table),
# served by the real program and fetched with libcurl, against the page the
# editor library drew for the same book in its own process.
#   zentrac_data_operation_page_test.sh book_writer Zentrac Zentrac_page_fetch zentrac_graph_page_test.sh [data_operation|color_map|bar_chart|page_move]
set -euo pipefail
writer=$1
program=$2
fetch=$3
page_test=$4
name=${5:-data_operation}
work=$(mktemp -d /tmp/zentrac_inspector_page_XXXXXX)
trap 'rm -rf "$work"' EXIT
"$writer" "$work" "$name" >"$work/writer.txt" 2>&1 || { cat "$work/writer.txt"; echo "the book was not written"; exit 1; }
"$page_test" "$program" "$work/$name.zqibook" "$fetch" "$work/${name}_reference.png" "$name"
