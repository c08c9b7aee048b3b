#!/bin/sh
# moved_install.sh BUILD DIR prefix|destdir
# Installs BUILD into DIR (as --prefix DIR/opt/vantorel, or under
# DESTDIR=DIR), then runs each installed program headless from / and checks
# that it got past loading its data: the launcher reaches the game's table,
# the game takes a bet, the tour shows its eight pages and ends.
set -eu
build=$1 dir=$2 how=$3
rm -rf "$dir"
mkdir -p "$dir"
case "$how" in
  prefix)
    cmake --install "$build" --prefix "$dir/opt/vantorel" >/dev/null
    bin="$dir/opt/vantorel/bin" ;;
  destdir)
    DESTDIR="$dir" cmake --install "$build" >/dev/null
    prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
    bin="$dir$prefix/bin" ;;
esac
[ -x "$bin/vntstart" ] || { echo "FAIL: nothing installed in $bin"; exit 1; }
# With the data installed at the configured place, a run would find it
# there and prove nothing.
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/share/vantorel
if [ "$how" = prefix ] && [ -e "$configured/ASCII.VEC" ]; then
  echo "cannot tell: the game is installed at the configured prefix ($configured)"
  [ "${VANTOREL_REQUIRE_ALL:-}" = 1 ] && exit 1
  exit 77
fi

exec sh "$(dirname "$0")/play_installed.sh" "$bin" "$dir"
