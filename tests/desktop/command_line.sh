#!/bin/sh
# command_line.sh BUILD_DIR: each program answers --help and --version on
# standard output with status 0, and a wrong option or value with a short
# usage on standard error and status 2, without starting at all (the
# headless host would write its start to the trace).
build=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
export VANTOREL_HOST=headless VANTOREL_TRACE="$work/trace"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# run PROGRAM EXPECTED_STATUS ARGUMENT...
run() {
  program=$1 expected=$2
  shift 2
  "$build/$program" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  [ $status -eq "$expected" ] || fail "$program $*: status $status, not $expected"
}

for p in vntstart vntplay vnttour; do
  run $p 0 --help
  head -n 1 "$work/out" | grep -q -x "Usage: $p \[OPTION\]\.\.\." || fail "$p --help: $(head -n 1 "$work/out")"
  grep -q -e '--aspect 4:3|square' "$work/out" || fail "$p --help lists no --aspect"
  [ -s "$work/err" ] && fail "$p --help wrote on standard error"
  awk 'length($0) > 79 { exit 1 }' "$work/out" || fail "$p --help has lines wider than 79 columns"
  run $p 0 --version
  head -n 1 "$work/out" | grep -q "^$p (Vantorel) [0-9]" || fail "$p --version: $(head -n 1 "$work/out")"
  run $p 0 --vers
  run $p 2 --bogus
  [ -s "$work/out" ] && fail "$p --bogus wrote on standard output"
  grep -q "^$p: unrecognized option '--bogus'" "$work/err" || fail "$p --bogus: $(cat "$work/err")"
  grep -q "^Try '$p --help' for more information\.$" "$work/err" || fail "$p --bogus gives no usage"
  run $p 2 --scale 0
  grep -q "^$p: invalid scale '0'" "$work/err" || fail "$p --scale 0: $(cat "$work/err")"
  run $p 2 --aspect=wide
  run $p 2 --scale
  run $p 2 extra
  run $p 2 -- extra
done
[ -e "$work/trace" ] && fail "a program started: $(cat "$work/trace")"
[ $failed -eq 0 ] && echo "all answered as they should"
exit $failed
