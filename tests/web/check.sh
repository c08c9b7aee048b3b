#!/bin/sh
# Builds the web site (build-web/site) and runs the web tests in headless
# Chromium: same script same pixels natively and in the page, real input,
# the page served from 127.0.0.1. Without the web toolchain (emscripten,
# Node.js, chromium-headless-shell, the test driver's npm package) it skips
# with the reason, unless VANTOREL_REQUIRE_ALL=1 asks for every test.
#
#   tests/web/check.sh            the native build in build, the web in build-web
#   VANTOREL_NATIVE_BUILD=DIR     another native build directory
set -e
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
native=${VANTOREL_NATIVE_BUILD:-$root/build}
chromium=${VANTOREL_CHROMIUM:-/usr/lib/chromium/chromium-headless-shell}

missing=""
command -v emcmake >/dev/null 2>&1 || missing="$missing emscripten"
command -v node >/dev/null 2>&1 || missing="$missing nodejs"
[ -x "$chromium" ] || missing="$missing chromium-headless-shell"
# The driver's package and what it needs, exactly as the lock file pins
# them: installed when one is missing or of another version.
pinned() {
  command -v node >/dev/null 2>&1 && node -e '
    const packages = require("./tests/web/package-lock.json").packages;
    for (const [where, pin] of Object.entries(packages)) {
      if (!where) continue;
      const have = require("./tests/web/" + where + "/package.json");
      if (have.version !== pin.version) process.exit(1);
    }' 2>/dev/null
}
if ! pinned && command -v npm >/dev/null 2>&1; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error || true
fi
pinned || missing="$missing chrome-remote-interface as pinned (npm ci --prefix tests/web)"
if [ -n "$missing" ]; then
  if [ "${VANTOREL_REQUIRE_ALL:-0}" = 1 ]; then
    echo "web tests: FAILED, the web toolchain lacks:$missing" >&2
    exit 1
  fi
  echo "web tests: SKIPPED, the web toolchain lacks:$missing"
  exit 0
fi

# emscripten's link step needs Debian's Node.js modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
[ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$native" -j"$jobs" --target vntstart vntplay vnttour vnt_data
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVANTOREL_NATIVE_BUILD="$native" >/dev/null
cmake --build build-web -j"$jobs"
node tests/web/web_tests.js --site build-web/site --native "$native"
