#!/usr/bin/env bash
# A book saved after an inspector's change (a data operation of the
# function inspector, a colour-map change of the point-map inspector, a
# bar chart built through the table inspector, a picture uploaded
# through the image inspector, a page moved through the page inspector's
# pages table, and the books changed through the graph, shape and page
# inspectors),
# served by the real program and fetched with libcurl, against the page the
# editor library drew for the same book in its own process.
# A book whose pages the writer lists (<name>.fetches) is fetched page by
# page; "@reference" in the list stands for the sixth argument, a reference
# image made elsewhere (the one of the unchanged book an undone change must
# match again).
#   zentrac_data_operation_page_test.sh book_writer Zentrac Zentrac_page_fetch zentrac_graph_page_test.sh [name [reference.png]]
set -euo pipefail
writer=$1
program=$2
fetch=$3
page_test=$4
name=${5:-data_operation}
work=$(mktemp -d /tmp/zentrac_inspector_page_XXXXXX)
trap 'rm -rf "$work"' EXIT
# The writer keeps its settings, data, caches and backstore in a home of
# its own, as the served program does: the user's folders are shared with
# every other program running on the machine, and a setting another one
# writes there meanwhile (a default the drawing reads) would make the
# writer's reference differ from the page the program serves.
mkdir -p "$work/home/config" "$work/home/data" "$work/home/cache" "$work/home/tmp"
HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data XDG_CACHE_HOME=$work/home/cache \
  TMPDIR=$work/home/tmp "$writer" "$work" "$name" >"$work/writer.txt" 2>&1 ||
  { cat "$work/writer.txt"; echo "the book was not written"; exit 1; }
cat "$work/writer.txt"
reference=${6:-$work/${name}_reference.png}
if [ -f "$work/$name.fetches" ]; then export ZENTRAC_PAGE_FETCHES=$work/$name.fetches; fi
"$page_test" "$program" "$work/$name.zqibook" "$fetch" "$reference" "$name"
