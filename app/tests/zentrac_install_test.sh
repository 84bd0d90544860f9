#!/usr/bin/env bash
# Installs the build under a fresh prefix and checks the layout: the
# program, each library file with its version and soname (libQuorvel holds
# the libraries from the platform layer to the engine), each library's
# headers and pkg-config file, the program's bundle with its data. Then the installed
# program starts from there with a book that does not exist: it must find
# its bundle (the launch seeds the server preferences and the sample books
# from it), report the book, serve "sample" to the README's curl line, and
# end with status 0 on SIGINT. The install itself says one line, not one
# per file.
set -euo pipefail
cmake=$1 build=$2 bindir=$3 libdir=$4 includedir=$5 resources=$6
# A program outside the build, its book and the book's reference image.
outside=${7:-} outside_book=${8:-} outside_reference=${9:-}
work=$(mktemp -d /tmp/zentrac_install_XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "$*"; exit 1; }
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt" || { cat "$work/install.txt"; fail "cmake --install failed"; }
# What it prints: its configuration, the run path set in each program and
# library file, and one line of what went where; no line per file copied.
[ "$(wc -l <"$work/install.txt")" -le 40 ] || { head -20 "$work/install.txt"; fail "cmake --install printed $(wc -l <"$work/install.txt") lines"; }
grep -qF -- "-- Installed Zentrac " "$work/install.txt" || { cat "$work/install.txt"; fail "the install says nothing of what it installed"; }
grep -qE "^-- (Installing|Up-to-date): " "$work/install.txt" && fail "the install lists its files"

[ -x "$prefix/$bindir/Zentrac" ] || fail "no program in $bindir"
for file in Quorvel Quorvel_DRU Quorvel_Zentrac; do
  real=$(ls "$prefix/$libdir"/lib$file.so.*.*.* 2>/dev/null | head -1 || true)
  [ -n "$real" ] || fail "lib$file has no versioned file"
  [ -L "$prefix/$libdir/lib$file.so" ] || fail "lib$file.so is no link"
  soname=$(readelf -d "$real" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [[ "$soname" =~ ^lib$file\.so\.[0-9]+$ ]] || fail "lib$file has the soname '$soname'"
  [ -e "$prefix/$libdir/$soname" ] || fail "no $soname beside the library"
done
for lib in Quorvel_Platform Quorvel_KOF Quorvel_KOT Quorvel_HK Quorvel_DRU Quorvel_Zentrac; do
  [ -f "$prefix/$libdir/pkgconfig/$lib.pc" ] || fail "no pkg-config file for $lib"
done
for header in foundation/core/zq_root.h foundation/core/zq_ref.h toolkit/kot_toolkit.h app/ex_zentrac_app.h \
              platform/ui/app/zqp_application_main.h; do
  [ -f "$prefix/$includedir/Quorvel/$header" ] || fail "no header $header"
done
find "$prefix/$includedir" -path '*/tests/*' | grep -q . && fail "test headers were installed"
if command -v pkg-config >/dev/null; then
  flags=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs Quorvel_Zentrac) ||
    fail "pkg-config cannot read the installed files"
  included=$(sed -n 's/^-I\([^ ]*\) .*/\1/p' <<<"$flags")
  [ -n "$included" ] && [ "$(realpath "$included")" = "$(realpath "$prefix/$includedir/Quorvel")" ] &&
    [[ " $flags " == *" -lQuorvel_Zentrac "* && " $flags " == *" -lQuorvel "* ]] || fail "pkg-config gives '$flags'"
fi
# One version everywhere: the program's --version, its installed record's
# short version, the libraries' file versions, the pkg-config files and the
# installed version header say the same.
version=$("$prefix/$bindir/Zentrac" --version | sed -n 's/^Zentrac //p')
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version of the installed program reads '$version'"
grep -A1 "CFBundleShortVersionString" "$prefix/$resources/Zentrac/Resources/Info.plist" | grep -qF "<string>$version</string>" ||
  fail "the installed program record does not give version $version"
[ -f "$prefix/$libdir/libQuorvel.so.$version" ] || fail "libQuorvel has no file of version $version"
for pc in "$prefix/$libdir"/pkgconfig/*.pc; do
  grep -qx "Version: $version" "$pc" || fail "$(basename "$pc") does not give version $version"
done
grep -qF "ZQ_VERSION_TEXT[] = \"$version\"" "$prefix/$includedir/Quorvel/foundation/core/zq_version.h" ||
  fail "the installed version header does not give $version"
bundle=$prefix/$resources/Zentrac/Resources
for file in Info.plist EX_Main_Menu.zqnib server.zqidefinition; do
  [ -f "$bundle/$file" ] || fail "the installed bundle has no $file"
done
# The libraries' bundles beside it, the engine's with the default desktop.
[ -d "$prefix/$resources/Quorvel_KOT/Resources" ] || fail "no toolkit bundle installed"
[ -f "$prefix/$resources/Quorvel_HK/Resources/document_templates/default_desktop.zqibook/format" ] ||
  fail "no default desktop book installed"
# The sample books the installed program serves.
for book in sample sample_graph; do
  [ -f "$bundle/sample_books/$book.zqibook/format" ] || fail "no sample book $book installed"
done

# A program outside the build, compiled against the installed headers and
# libraries as pkg-config gives them (the run path names the installed
# library folder, as the README shows), draws a book with its text.
if [ -n "$outside" ] && command -v pkg-config >/dev/null; then
  mkdir -p "$work/outside-tmp"
  flags=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs Quorvel_HK)
  # shellcheck disable=SC2086
  c++ -std=c++20 -O0 ${ZQ_OUTSIDE_CXXFLAGS:-} -o "$work/outside_render" "$outside" $flags -Wl,-rpath,"$prefix/$libdir" \
    >"$work/outside-build.txt" 2>&1 || { cat "$work/outside-build.txt"; fail "the outside program does not build"; }
  (export TMPDIR=$work/outside-tmp HOME=$work/outside-tmp XDG_DATA_HOME=$work/outside-tmp \
     XDG_CONFIG_HOME=$work/outside-tmp; unset ZQ_RESOURCES_ROOT LD_LIBRARY_PATH
   "$work/outside_render" "$outside_book" "$work/outside.png" "$outside_reference") >"$work/outside.txt" 2>&1 ||
    { cat "$work/outside.txt"; fail "the outside program did not draw the book with its text"; }
  cat "$work/outside.txt"
  ! grep -q "font pool must not be nil\|Font is nil trap" "$work/outside.txt" || fail "the outside program drew without fonts"
fi

# The installed program, away from the build (no resources beside it).
home=$work/home
mkdir -p "$home"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
unset ZQ_RESOURCES_ROOT LD_LIBRARY_PATH
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
base=$(python3 -c '
import random, socket
for _ in range(200):
    base, held = random.randrange(20000, 60000), []
    try:
        for port in range(base, base + 33):
            s = socket.socket(); s.bind(("127.0.0.1", port)); held.append(s)
        print(base); break
    except OSError: pass
    finally:
        for s in held: s.close()')
(cd "$work" && exec "$prefix/$bindir/Zentrac" --port "$base" "$work/no-such-book") >"$work/out.txt" 2>&1 &
pid=$!
seeded=$home/data/Quorvel/Server/Preferences/server.zqidefinition
for _ in $(seq 1 600); do
  [ -f "$seeded" ] && grep -q "no-such-book" "$work/out.txt" && grep -q "^Serving Zentrac on " "$work/out.txt" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
# The README's first request, against the installed program's port.
port=$(sed -n 's|^Serving Zentrac on http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/out.txt" | head -1)
served=
if [ -n "$port" ] && command -v curl >/dev/null; then
  served=$(cd "$work" && curl -s --max-time 30 -o p.png -w '%{http_code} %{content_type}' \
    "http://127.0.0.1:$port/direct?1&d&document&1&612,792&sample" || true)
fi
kill -INT "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "the installed Zentrac ended with status $status"
cmp -s "$seeded" "$bundle/server.zqidefinition" || fail "the server preferences were not seeded from the installed bundle"
grep -q "no-such-book" "$work/out.txt" || fail "the missing book was not reported"
# What the program copied from its bundle (installed 0644, folders 0755) is
# its user's alone, as everything it writes: files 0600, folders 0700.
[ "$(stat -c %a "$seeded")" = 600 ] || fail "the seeded server preferences are $(stat -c %a "$seeded")"
open_entries=$(find "$home/data/Quorvel" \( -type f -perm /077 \) -o \( -type d -perm /077 \) 2>/dev/null | head -5)
[ -z "$open_entries" ] || fail "the program wrote files or folders others can read: $open_entries"
if command -v curl >/dev/null; then
  [ "$served" = "200 image/png" ] || fail "the installed program answers the sample page with '$served'"
  [ -f "$home/data/Quorvel/Library/WebServer/Documents/sample.zqibook/format" ] ||
    fail "the sample book was not put in the installed program's deployment folder"
  [ "$(stat -c %a "$home/data/Quorvel/Library/WebServer/Documents/sample.zqibook/format")" = 600 ] ||
    fail "the copied sample book's files are not the user's alone"
fi
echo "1 passed, 0 failed"
