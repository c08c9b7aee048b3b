# Sourced by the package tests.

# need TOOL...: a missing tool skips the test (status 77), unless
# VANTOREL_REQUIRE_ALL=1 asks for every tool.
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    if [ "${VANTOREL_REQUIRE_ALL:-0}" = 1 ]; then
      echo "FAILED: $tool is missing, and VANTOREL_REQUIRE_ALL=1 asks for it"
      exit 1
    fi
    echo "skipped: $tool is not installed"
    exit 77
  done
}

# quietly LOG COMMAND...: runs COMMAND with its output in LOG, shown only
# when it fails.
quietly() {
  log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    echo "FAILED: $*"
    exit 1
  fi
}

# deb_of DIR VERSION: the .deb that deb_build.sh made in DIR.
deb_of() {
  deb="$1/vantorel_${2}_$(dpkg --print-architecture).deb"
  if [ ! -f "$deb" ]; then
    [ -f "$1/skipped" ] && { echo "skipped: the .deb was not made ($(cat "$1/skipped"))" >&2; exit 77; }
    echo "FAILED: $deb was not made (see the test package.deb_build)" >&2
    exit 1
  fi
  echo "$deb"
}
