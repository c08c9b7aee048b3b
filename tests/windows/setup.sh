#!/bin/sh
# Makes what the Windows tests run: the cross build of the three programs
# (platform/windows/windows.cmake) with the data files of the native build
# the tests belong to, and a fresh wine prefix for this run, both in OUT
# inside the build folder (never the home's own wine prefix).
#   tests/windows/setup.sh SOURCE NATIVE_BUILD OUT
# Without mingw-w64 or wine it writes the reason to OUT/skipped and the tests
# skip, unless VANTOREL_REQUIRE_ALL is set: then it fails.
set -e
source=$1 native=$2 out=$3
mkdir -p "$out"
rm -f "$out/skipped"

missing=""
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing="mingw-w64 (g++-mingw-w64-x86-64-posix)"
command -v wine >/dev/null 2>&1 || missing="$missing wine"
if [ -n "$missing" ]; then
  if [ -n "$VANTOREL_REQUIRE_ALL" ]; then
    echo "the Windows tests need$missing (./setup --test installs it)" >&2
    exit 1
  fi
  echo "skipped: no$missing here (./setup --test installs it)" | tee "$out/skipped"
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 6 ] || jobs=6
cmake -S "$source" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$source/platform/windows/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVANTOREL_WERROR=ON -DVANTOREL_NATIVE_BUILD="$native" >"$out/configure.log"
cmake --build "$out/build" -j"$jobs" >"$out/build.log" 2>&1 || { tail -n 40 "$out/build.log" >&2; exit 1; }

# The bare Win32 window the window test measures the game's start against.
x86_64-w64-mingw32-g++-posix -O2 -static -o "$out/bare-window.exe" \
  "$source/tests/windows/bare_window.cpp" -lgdi32 -luser32

# A wine prefix of this run's own: the one of the last run goes when it is
# ours (marked by the file below), and a folder of that name that is not
# ours stops the tests.
prefix="$out/wine-prefix"
if [ -e "$prefix" ] || [ -L "$prefix" ]; then
  if [ -L "$prefix" ] || [ ! -f "$prefix/.vantorel-test-prefix" ]; then
    echo "$prefix is not a wine prefix these tests made; not touched" >&2
    exit 1
  fi
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
fi
mkdir "$prefix"
: >"$prefix/.vantorel-test-prefix"
started=$(date +%s)
WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$out/wineboot.log" 2>&1 </dev/null
WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1 </dev/null || true
echo "wine prefix made in $(($(date +%s) - started)) s"
size=$(wc -c <"$out/build/vantorel-1.0-windows.zip" 2>/dev/null || echo 0)
echo "the zip for players: $size bytes (limit: none, a figure)"
