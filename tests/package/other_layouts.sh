#!/bin/sh
# other_layouts.sh CMAKE SOURCE: the step that cpack runs before it makes the
# .deb refuses a build whose programs would look for their data elsewhere
# than the package puts it, and says how to configure the games layout.
set -eu
cmake=$1 source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/stage/usr"
failed=0
# BINDIR DATADIR the build was configured with
for layout in "/usr/local/bin /usr/local/share/vantorel" "/usr/bin /usr/share/vantorel" \
              "/usr/games /usr/local/share/games/vantorel" "/usr/local/games /usr/share/games/vantorel"; do
  set -- $layout
  status=0
  "$cmake" -DCPACK_TEMPORARY_INSTALL_DIRECTORY="$scratch/stage" -DCPACK_PACKAGING_INSTALL_PREFIX=/usr \
    -DCPACK_VANTOREL_BINDIR="$1" -DCPACK_VANTOREL_DATADIR="$2" \
    -P "$source/packaging/deb_tree.cmake" >"$scratch/log" 2>&1 || status=$?
  if [ $status -eq 0 ] || ! grep -q "cmake --preset deb" "$scratch/log"; then
    cat "$scratch/log"
    echo "FAILED: programs in $1 with data in $2 were packaged"
    failed=1
  else
    echo "ok: programs in $1 with data in $2 are refused"
  fi
done
exit $failed
