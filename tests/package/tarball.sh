#!/bin/sh
# tarball.sh CMAKE SOURCE VERSION CC CXX: the release tarball of the
# last commit, made twice, is the same bytes both times and holds exactly
# the files git tracks; unpacked in a scratch folder, a plain configure and
# build of it makes the three programs; a folder that is not itself a
# checkout makes none. (The tarball holds the last commit:
# changes not committed yet are not in it.)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
cmake=$1 source=$2 version=$3 cc=$4 cxx=$5
need git tar gzip
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
name=vantorel-$version
dist() {
  quietly "$scratch/dist.log" "$cmake" -DSOURCE="$source" -DNAME="$name" -DOUTPUT="$1" \
    -P "$source/packaging/dist.cmake"
}
dist "$scratch/first.tar.gz"
sleep 1
dist "$scratch/second.tar.gz"
cmp "$scratch/first.tar.gz" "$scratch/second.tar.gz" ||
  { echo "FAILED: two tarballs of the same commit differ"; exit 1; }
echo "ok: $name.tar.gz is the same $(wc -c < "$scratch/first.tar.gz") bytes twice"

tar -tzf "$scratch/first.tar.gz" | grep -v '/$' | sort > "$scratch/listed"
git -C "$source" ls-tree -r --name-only HEAD | sed "s|^|$name/|" | sort > "$scratch/tracked"
if ! cmp -s "$scratch/listed" "$scratch/tracked"; then
  echo "FAILED: the tarball does not hold exactly the tracked files:"
  diff "$scratch/tracked" "$scratch/listed" || true
  exit 1
fi
echo "ok: it holds the $(wc -l < "$scratch/listed") tracked files of $(git -C "$source" rev-parse --short HEAD)"

# A tree unpacked inside another checkout is not that checkout: no tarball
# of the other's files is made from it.
mkdir -p "$scratch/outer/inner"
git -C "$scratch/outer" init -q
git -C "$scratch/outer" -c commit.gpgsign=false -c user.name=test -c user.email=test@example.invalid commit -q --allow-empty -m empty
if "$cmake" -DSOURCE="$scratch/outer/inner" -DNAME="$name" -DOUTPUT="$scratch/wrong.tar.gz" \
     -P "$source/packaging/dist.cmake" >"$scratch/wrong.log" 2>&1 || [ -e "$scratch/wrong.tar.gz" ]; then
  cat "$scratch/wrong.log"
  echo "FAILED: a tarball was made from a folder inside another checkout"
  exit 1
fi
echo "ok: a folder inside another checkout makes no tarball"

mkdir "$scratch/unpacked"
tar -xzf "$scratch/first.tar.gz" -C "$scratch/unpacked"
tree=$scratch/unpacked/$name
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
quietly "$scratch/configure.log" "$cmake" -S "$tree" -B "$tree/build" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx"
quietly "$scratch/build.log" "$cmake" --build "$tree/build" -j"$jobs"
for program in vntstart vntplay vnttour; do
  "$tree/build/$program" --version >/dev/null ||
    { echo "FAILED: $program was not built from the tarball"; exit 1; }
done
echo "ok: the plain build of the unpacked tarball made vntstart, vntplay and vnttour"

