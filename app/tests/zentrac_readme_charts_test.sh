#!/usr/bin/env bash
# The README's charts of given values, fetched as it writes them (its
# "curl -o" lines of the line and bar makers) from the real program on a
# free port: each answers 200 with a PNG that draws the values (the same
# request without them draws less).
#   zentrac_readme_charts_test.sh Zentrac README.md
set -euo pipefail
. "$(dirname "$0")/zentrac_test_lib.sh"
program=$1
readme=$2
use_work_folder zentrac_readme_charts
fail() { echo "FAIL: $*" >&2; exit 1; }
# strong_pixels <png>: how many pixels of an 8-bit RGB or RGBA PNG are of a
# strong colour (their channels at least 120 apart).
strong_pixels() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
at, idat, width = 8, b"", 0
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        assert depth == 8 and colour in (2, 6)
        step = 3 if colour == 2 else 4
    elif kind == b"IDAT":
        idat += body
    at += 12 + length
raw, stride, previous, count = zlib.decompress(idat), width * step, None, 0
for row in range(height):
    kind, line = raw[row * (stride + 1)], bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
    up = previous or bytearray(stride)
    for i in range(stride):
        a = line[i - step] if i >= step else 0
        b, c = up[i], (up[i - step] if i >= step else 0)
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    previous = line
    for x in range(width):
        pixel = line[x * step:x * step + 3]
        if max(pixel) - min(pixel) >= 120: count += 1
print(count)
PY
}

mapfile -t lines < <(grep -E "^    curl -o [a-z]+\.png 'http://127\.0\.0\.1:9877/direct\?1&d&(line|column|bar)&" "$readme")
[ "${#lines[@]}" -ge 2 ] || fail "the README shows ${#lines[@]} chart lines, not a line and a bar chart"
base=$(free_base)
"$program" --run-root "$work/root" --port "$base" >"$work/out.txt" 2>&1 &
pid=$!
port=$(serving_port "$work/out.txt" "$pid") || { cat "$work/out.txt"; fail "not serving"; }
cd "$work"
for line in "${lines[@]}"; do
  address=$(sed -n "s|.*'\(http://[^']*\)'.*|\1|p" <<<"$line" | sed "s|127\.0\.0\.1:9877|127.0.0.1:$port|")
  file=$(awk '{print $3}' <<<"$line")
  answer=$(curl -s -o "$file" -w '%{http_code} %{content_type}' "$address")
  [ "$answer" = "200 image/png" ] || fail "$line answered $answer"
  # The values are drawn in strong colours (the series' and the bars'):
  # the same titles without the values draw none.
  bare=$(sed 's|&[0-9.,]*\(&[0-9.,]*\)\?$||' <<<"$address")
  curl -s -o bare.png "$bare"
  drawn=$(strong_pixels "$file") none=$(strong_pixels bare.png)
  [ "$drawn" -gt 500 ] && [ "$none" -lt 50 ] ||
    fail "$line: $drawn strongly coloured pixels with the values, $none without"
  echo "drawn: $file ($drawn strongly coloured pixels)"
done
kill -TERM "$pid"; wait "$pid" || true; pid=
echo "${#lines[@]} passed, 0 failed"
