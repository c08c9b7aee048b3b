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

failed=0
# run PROGRAM SCRIPT EXPECTED-TRACE-LINE
run() {
  printf '%b' "$2" > "$dir/$1.script"
  rm -f "$dir/$1.trace"
  status=0
  (cd / && VANTOREL_HOST=headless VANTOREL_SCRIPT="$dir/$1.script" \
     VANTOREL_TRACE="$dir/$1.trace" VANTOREL_CLOCK=12:00:00.00 \
     "$bin/$1" 2> "$dir/$1.errors") || status=$?
  if ! grep -qx "$3" "$dir/$1.trace" 2>/dev/null; then
    echo "FAIL: $1 (status $status) did not reach \"$3\":"
    cat "$dir/$1.errors"
    failed=1
  else
    echo "ok: $1 from / reached \"$3\""
  fi
}

run vntstart 'idle\nclick 402 44\nidle\nkey N\n' 'bet 41 1'
run vntplay 'idle\nclick 402 44\nidle\nkey N\n' 'bet 41 1'
run vnttour "$(printf 'idle\\nkey Space\\n%.0s' 1 2 3 4 5 6 7 8)" 'end vnttour 0'
exit $failed
