#!/bin/sh
# deb_build.sh CMAKE CPACK SOURCE DIR CC CXX: as a packager would, configures
# DIR from SOURCE with the preset "deb" (the games layout under /usr), builds
# it and makes the .deb there with `cpack -G DEB`. The other package tests
# check what it made.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
cmake=$1 cpack=$2 source=$3 dir=$4 cc=$5 cxx=$6
# DIR is this test's own folder in the build tree, made anew each run.
rm -rf "$dir"
mkdir -p "$dir"
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 && continue
  [ "${VANTOREL_REQUIRE_ALL:-0}" = 1 ] && { echo "FAILED: $tool is missing, and VANTOREL_REQUIRE_ALL=1 asks for it"; exit 1; }
  echo "$tool is not installed" > "$dir/skipped"
  echo "skipped: $tool is not installed"
  exit 77
done
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
quietly "$dir/configure.log" "$cmake" -S "$source" --preset deb -B "$dir/build" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx"
quietly "$dir/build.log" "$cmake" --build "$dir/build" -j"$jobs"
(cd "$dir/build" && quietly "$dir/cpack.log" "$cpack" -G DEB)
deb=$(ls "$dir"/build/vantorel_*.deb)
mv "$deb" "$dir/"
echo "made $(basename "$deb"): $(wc -c < "$dir/$(basename "$deb")") bytes"
