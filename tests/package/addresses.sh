#!/bin/sh
# addresses.sh CMAKE SOURCE TESTS: the metainfo and the package name only
# the addresses that are set. Configured without them, the metainfo has no
# <url> and no screenshot; configured with them (one with "&" in it), it has
# each, escaped; both validate, and CPack gets the home page only when set.
set -eu
cmake=$1 source=$2 tests=$3
. "$tests/package/common.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
metainfo=assets/desktop/org.vantorel.vantorel.metainfo.xml

quietly "$scratch/unset.log" "$cmake" -S "$source" -B "$scratch/unset"
! grep -q -E '<url|<screenshot' "$scratch/unset/$metainfo" ||
  fail "the metainfo names an address, where none was set"
! grep -q 'CPACK_DEBIAN_PACKAGE_HOMEPAGE' "$scratch/unset/CPackConfig.cmake" ||
  fail "the package has a home page, where none was set"

quietly "$scratch/set.log" "$cmake" -S "$source" -B "$scratch/set" \
  -DVANTOREL_HOMEPAGE=https://games.test/vantorel/ \
  -DVANTOREL_BUGTRACKER='https://code.test/issues?project=vantorel&state=open' \
  -DVANTOREL_SCREENSHOT_URL=https://games.test/vantorel/table.png
for expected in '<url type="homepage">https://games.test/vantorel/</url>' \
                '<url type="bugtracker">https://code.test/issues?project=vantorel&amp;state=open</url>' \
                '<image type="source" width="640" height="350">https://games.test/vantorel/table.png</image>'; do
  grep -q -F "$expected" "$scratch/set/$metainfo" || fail "the metainfo lacks $expected"
done
grep -q 'CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://games.test/vantorel/"' "$scratch/set/CPackConfig.cmake" ||
  fail "the package's home page is not the one set"

for variant in unset set; do
  echo "appstreamcli on the metainfo with the addresses $variant:"
  sh "$tests/desktop/quietly.sh" appstreamcli validate --no-net --explain "$scratch/$variant/$metainfo" ||
    failed=1
done
exit $failed
