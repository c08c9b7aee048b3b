#!/bin/sh
# play_installed.sh BIN DIR: runs each program of BIN headless from / (its
# script, trace and errors in DIR) and checks that it got past loading its
# data: the launcher reaches the game's table, the game takes a bet, the
# tour shows its eight pages and ends. Exits 1 when one did not.
set -eu
bin=$1 dir=$2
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
