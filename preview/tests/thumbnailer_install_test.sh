#!/usr/bin/env bash
# Installs the build under a fresh prefix and runs the installed
# thumbnailer away from the build: a PNG thumbnail of the sample book (its
# longer side the asked size), nothing written for a missing book, the
# index attributes, and the installed thumbnailer entry read as a desktop
# key file whose Exec line runs once %s, %u and %o are put in. The PNGs are
# read by `file`, by a check of every chunk and by libpng (the probe).
set -euo pipefail
cmake=$1 build=$2 bindir=$3 datadir=$4 book=$5 probe=$6
work=$(mktemp -d /tmp/zentrac_thumbnailer_install_XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "$*"; exit 1; }
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt" || { cat "$work/install.txt"; fail "cmake --install failed"; }

program=$prefix/$bindir/zentrac-thumbnailer
entry=$prefix/$datadir/thumbnailers/zentrac.thumbnailer
[ -x "$program" ] || fail "no zentrac-thumbnailer in $bindir"
[ -f "$entry" ] || fail "no thumbnailer entry installed"
grep -q 'pattern="\*\.zqibook"' "$prefix/$datadir/mime/packages/zentrac-book.xml" ||
  fail "the installed mime package does not name the book type"

# The book by an absolute path, away from the build.
cp -r "$book" "$work/sample.zqibook"
uri="file://$work/sample.zqibook"
home=$work/home
mkdir -p "$home"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache TMPDIR=$work
unset ZQ_RESOURCES_ROOT LD_LIBRARY_PATH
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# png_size FILE: "WIDTH HEIGHT" of a PNG whose chunks all check out and
# whose image data inflates to the rows its header promises.
png_size() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
at, idat, header = 8, b"", None
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
    assert zlib.crc32(kind + body) == crc, "bad CRC in %r" % kind
    if kind == b"IHDR": header = struct.unpack(">IIBBBBB", body)
    if kind == b"IDAT": idat += body
    at += 12 + length
    if kind == b"IEND": break
width, height, depth, colour = header[:4]
channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
rows = zlib.decompress(idat)
assert len(rows) == height * (1 + (width * channels * depth + 7) // 8), "image data of the wrong size"
print(width, height)
PY
}

# A thumbnail of the book by its file URI.
"$program" -s 128 "$uri" "$work/out.png" 2>"$work/thumbnail.txt" ||
  { cat "$work/thumbnail.txt"; fail "the thumbnail of the sample book failed"; }
# The installed program finds its fonts: the page's labels are drawn.
! grep -q "font pool must not be nil\|Font is nil trap" "$work/thumbnail.txt" ||
  { cat "$work/thumbnail.txt"; fail "the installed thumbnailer drew without fonts"; }
file "$work/out.png" | grep -q "PNG image data, 99 x 128" || fail "file reads: $(file "$work/out.png")"
[ "$(png_size "$work/out.png")" = "99 128" ] || fail "the PNG is $(png_size "$work/out.png")"
[ "$("$probe" png "$work/out.png")" = "99 128" ] || fail "libpng reads the PNG as $("$probe" png "$work/out.png" 2>&1)"

# A missing book: status 4, one line naming it, no file.
status=0
"$program" -s 128 "file://$work/missing.zqibook" "$work/missing.png" 2>"$work/missing.txt" || status=$?
[ "$status" -eq 4 ] || fail "a missing book ended with status $status"
[ "$(wc -l <"$work/missing.txt")" -eq 1 ] && grep -q "missing.zqibook" "$work/missing.txt" ||
  fail "a missing book reported: $(cat "$work/missing.txt")"
[ ! -e "$work/missing.png" ] || fail "a missing book left a file"
[ -z "$(find "$work" -maxdepth 1 -name 'missing.png*')" ] || fail "a missing book left a temporary file"

# The index attributes.
"$program" --attributes "$work/sample.zqibook" >"$work/attributes.txt" || fail "--attributes failed"
grep -qx "page_width: 612" "$work/attributes.txt" && grep -qx "page_height: 792" "$work/attributes.txt" &&
  grep -qx "page_count: 1" "$work/attributes.txt" ||
  fail "the attributes read: $(cat "$work/attributes.txt")"

# The entry as a desktop reads it, then its Exec line with the file
# manager's substitutions, found on the PATH as TryExec is.
mapfile -t exec_words < <(python3 - "$entry" 96 "$uri" "$work/exec out.png" <<'PY'
import configparser, shlex, sys
entry = configparser.ConfigParser(interpolation=None, strict=True)
entry.optionxform = str
entry.read(sys.argv[1], encoding="utf-8")
group = entry["Thumbnailer Entry"]
assert group["TryExec"] == "zentrac-thumbnailer", group["TryExec"]
assert "application/x-zentrac-book" in group["MimeType"].split(";")
words = []
for word in shlex.split(group["Exec"]):
    for code, value in (("%s", sys.argv[2]), ("%u", sys.argv[3]), ("%o", sys.argv[4])):
        word = word.replace(code, value)
    words.append(word)
print("\n".join(words))
PY
)
[ "${#exec_words[@]}" -gt 0 ] || fail "the thumbnailer entry does not read as a key file"
# GLib's key-file reader and argument splitting, as desktops read the
# entry: TryExec, then the Exec line's words; the same words as above.
mapfile -t glib_lines < <("$probe" exec "$entry" 96 "$uri" "$work/exec out.png")
[ "${#glib_lines[@]}" -gt 1 ] || fail "GLib does not read the thumbnailer entry"
[ "${glib_lines[0]}" = "zentrac-thumbnailer" ] || fail "GLib reads TryExec as ${glib_lines[0]}"
glib_words=("${glib_lines[@]:1}")
[ "${glib_words[*]}" = "${exec_words[*]}" ] || fail "GLib splits the Exec line as: ${glib_words[*]}"
PATH="$prefix/$bindir:$PATH" command -v "${glib_lines[0]}" >/dev/null || fail "TryExec finds no program"
PATH="$prefix/$bindir:$PATH" "${glib_words[@]}" || fail "the Exec line failed: ${glib_words[*]}"
[ "$(png_size "$work/exec out.png")" = "74 96" ] || fail "the Exec line's PNG is $(png_size "$work/exec out.png")"
[ "$("$probe" png "$work/exec out.png")" = "74 96" ] ||
  fail "libpng reads the Exec line's PNG as $("$probe" png "$work/exec out.png" 2>&1)"
echo "1 passed, 0 failed"
