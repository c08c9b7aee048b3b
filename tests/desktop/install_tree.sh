#!/bin/sh
# install_tree.sh BUILD_DIR APP_ID: installs the build into a scratch prefix
# and checks that the desktop's files are where desktops look for them.
build=$1 id=$2
prefix=$(mktemp -d) || exit 1
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAILED: the install"; exit 1; }
failed=0
for f in bin/vntstart bin/vntplay bin/vnttour \
         share/applications/vantorel.desktop \
         share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/vantorel.svg \
         share/icons/hicolor/16x16/apps/vantorel.png share/icons/hicolor/32x32/apps/vantorel.png \
         share/icons/hicolor/48x48/apps/vantorel.png share/icons/hicolor/64x64/apps/vantorel.png \
         share/icons/hicolor/128x128/apps/vantorel.png share/icons/hicolor/256x256/apps/vantorel.png \
         share/man/man6/vntstart.6 share/man/man6/vntplay.6 share/man/man6/vnttour.6 \
         share/vantorel/ASCII.VEC; do
  [ -s "$prefix/$f" ] || { echo "FAILED: $f is not installed"; failed=1; }
done
# The pages of vntplay and vnttour are vntstart's, read through man's tree.
if command -v man >/dev/null 2>&1; then
  for p in vntplay vnttour; do
    MANWIDTH=80 man -M "$prefix/share/man" 6 $p 2>/dev/null | grep -q "vntstart, vntplay, vnttour" ||
      { echo "FAILED: man 6 $p does not show the page"; failed=1; }
  done
fi
[ $failed -eq 0 ] && echo "installed: $(cd "$prefix" && find . -type f | wc -l) files"
exit $failed
