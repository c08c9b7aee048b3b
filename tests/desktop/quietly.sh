#!/bin/sh
# quietly.sh TOOL ARGUMENT...: runs a checking tool and fails when it fails
# or prints anything at all on standard error, or a warning (a line that
# starts with "W:", "E:", "I:" or "P:", or holds "warning") on standard
# output. A missing tool skips the test (status 77), unless
# VANTOREL_REQUIRE_ALL=1 asks for every tool.
tool=$1
if ! command -v "$tool" >/dev/null 2>&1; then
  if [ "${VANTOREL_REQUIRE_ALL:-0}" = 1 ]; then
    echo "$tool is missing, and VANTOREL_REQUIRE_ALL=1 asks for it" >&2
    exit 1
  fi
  echo "skipped: $tool is not installed"
  exit 77
fi
errors=$(mktemp) || exit 1
out=$(mktemp) || exit 1
trap 'rm -f "$errors" "$out"' EXIT
"$@" >"$out" 2>"$errors"
status=$?
cat "$out" "$errors"
if [ $status -ne 0 ]; then
  echo "FAILED: $tool exited with status $status"
  exit 1
fi
if [ -s "$errors" ]; then
  echo "FAILED: $tool wrote on standard error"
  exit 1
fi
if grep -q -i -E '^[WEIP]: |warning' "$out"; then
  echo "FAILED: $tool warned"
  exit 1
fi
exit 0
