#!/bin/sh
# deb_checks.sh CHECK DIR VERSION BUILD TESTS: checks the .deb that
# deb_build.sh made in DIR (and the games-layout build beside it); BUILD is
# the build these tests belong to, TESTS the folder of the test scripts.
#   lintian  lintian finds no error and no warning
#   control  the control fields: name, version, section, Depends worked out
#            from the programs, Recommends, the description; the files
#   play     unpacked with dpkg-deb -x into a scratch root, each program runs
#            headless from / there
#   layout   `cmake --install` of the games layout puts the desktop's files
#            under share/, and their validators pass on them
#   man      every installed man page, of the .deb and of a plain install of
#            BUILD, opens with `man -l` from anywhere without a warning
set -eu
check=$1 dir=$2 version=$3 build=$4 tests=$5
. "$tests/package/common.sh"
need dpkg-deb
deb=$(deb_of "$dir" "$version")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

case "$check" in
lintian)
  need lintian
  status=0
  lintian --display-info "$deb" >"$scratch/out" 2>"$scratch/errors" || status=$?
  echo "lintian --display-info $(basename "$deb"):"
  cat "$scratch/out"
  # lintian's own notice when it runs as root (as the tests may) is no
  # finding about the package.
  grep -v -x 'running with root privileges is not recommended!' "$scratch/errors" >"$scratch/other" || true
  if [ -s "$scratch/other" ]; then cat "$scratch/other"; fail "lintian wrote on standard error"; fi
  [ $status -eq 0 ] || fail "lintian exited with status $status"
  if grep -q -E '^[EW]: ' "$scratch/out"; then fail "lintian reports errors or warnings"; fi
  ;;

control)
  dpkg-deb -I "$deb"
  field() { dpkg-deb -f "$deb" "$1"; }
  arch=$(dpkg --print-architecture)
  for expected in "Package=vantorel" "Version=$version" "Architecture=$arch" \
                  "Section=games" "Priority=optional"; do
    name=${expected%%=*}
    [ "$(field "$name")" = "${expected#*=}" ] || fail "$name is \"$(field "$name")\", not \"${expected#*=}\""
  done
  field Recommends | grep -q -w speech-dispatcher || fail "Recommends lacks speech-dispatcher"
  [ -z "$(field Homepage)" ] || fail "a Homepage is given where none was set"
  dpkg-deb -x "$deb" "$scratch/root"
  summary=$(sed -n 's:.*<summary>\(.*\)</summary>.*:\1:p' "$scratch"/root/usr/share/metainfo/*.metainfo.xml)
  [ "$(field Description | head -n 1)" = "$summary" ] ||
    fail "the description's first line is not the metainfo's summary \"$summary\""
  # Every library a program links is in Depends, through the package that
  # holds it. (ldconfig is in /sbin, off an ordinary user's PATH.)
  ldconfig=$(command -v ldconfig || echo /sbin/ldconfig)
  # The names in Depends, without their versions and alternatives' bars.
  depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//')
  for program in vntstart vntplay vnttour; do
    for library in $(readelf -dW "$scratch/root/usr/games/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      path=$("$ldconfig" -p | awk -v l="$library" '$1 == l { print $NF; exit }')
      [ -n "$path" ] || { fail "$program: $library is not found by ldconfig"; continue; }
      owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null ||
              dpkg -S "/usr$path" 2>/dev/null || true)
      owner=${owner%%:*}
      [ -n "$owner" ] || { fail "$program: no package holds $path"; continue; }
      echo "$depends" | grep -q -x -F "$owner" ||
        fail "$program links $library of $owner, which Depends lacks"
    done
    if readelf -dW "$scratch/root/usr/games/$program" | grep -q 'NEEDED.*libSDL2'; then
      fail "$program links SDL, which the window host loads only for a window"
    fi
    if readelf -SW "$scratch/root/usr/games/$program" | grep -q -E ' \.(symtab|debug_[a-z]+|comment) '; then
      fail "$program is not stripped"
    fi
  done
  # SDL is loaded when a window is asked for, not linked: Depends names it
  # itself, at the oldest version that has every function the window uses.
  field Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -q -x -F 'libsdl2-2.0-0 (>= 2.24.0)' ||
    fail "Depends (\"$(field Depends)\") lacks libsdl2-2.0-0 (>= 2.24.0)"
  root=$scratch/root/usr
  for f in games/vntstart games/vntplay games/vnttour share/games/vantorel/ASCII.VEC \
           share/applications/vantorel.desktop share/icons/hicolor/scalable/apps/vantorel.svg \
           share/icons/hicolor/48x48/apps/vantorel.png share/metainfo/org.vantorel.vantorel.metainfo.xml \
           share/man/man6/vntstart.6.gz share/man/man6/vntplay.6.gz share/man/man6/vnttour.6.gz \
           share/doc/vantorel/copyright share/doc/vantorel/changelog.gz; do
    [ -s "$root/$f" ] || fail "/usr/$f is not in the package"
  done
  for f in bin share/vantorel share/games/applications share/games/icons share/games/metainfo \
           share/doc/vantorel/LICENSE; do
    [ ! -e "$root/$f" ] || fail "/usr/$f is in the package"
  done
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$root/share/doc/vantorel/copyright" || fail "the copyright file is not in the machine-readable format"
  gzip -dc "$root/share/doc/vantorel/changelog.gz" | head -n 1 | grep -q "^vantorel ($version) " ||
    fail "the changelog does not open with version $version"
  ;;

play)
  # With the game installed at the package's own place, a run would find
  # its data there and prove nothing.
  if [ -e /usr/share/games/vantorel/ASCII.VEC ]; then
    echo "cannot tell: the game is installed in /usr/share/games/vantorel"
    [ "${VANTOREL_REQUIRE_ALL:-}" = 1 ] && exit 1
    exit 77
  fi
  dpkg-deb -x "$deb" "$scratch/root"
  sh "$tests/install/play_installed.sh" "$scratch/root/usr/games" "$scratch" || failed=1
  ;;

layout)
  cmake --install "$dir/build" --prefix "$scratch/usr" >/dev/null || fail "the install"
  for f in games/vntstart games/vntplay games/vnttour share/games/vantorel/ASCII.VEC \
           share/applications/vantorel.desktop share/metainfo/org.vantorel.vantorel.metainfo.xml \
           share/icons/hicolor/scalable/apps/vantorel.svg share/icons/hicolor/16x16/apps/vantorel.png \
           share/icons/hicolor/256x256/apps/vantorel.png share/man/man6/vntstart.6 \
           share/doc/vantorel/README.md share/doc/vantorel/LICENSE; do
    [ -s "$scratch/usr/$f" ] || fail "$f is not installed"
  done
  for f in share/games/applications share/games/icons share/games/metainfo share/games/man \
           share/games/doc bin; do
    [ ! -e "$scratch/usr/$f" ] || fail "$f is installed"
  done
  sh "$tests/desktop/quietly.sh" desktop-file-validate "$scratch/usr/share/applications/vantorel.desktop" ||
    failed=1
  sh "$tests/desktop/quietly.sh" appstreamcli validate --no-net --explain \
    "$scratch/usr/share/metainfo/org.vantorel.vantorel.metainfo.xml" || failed=1
  ;;

man)
  need man
  dpkg-deb -x "$deb" "$scratch/root"
  cmake --install "$build" --prefix "$scratch/plain" >/dev/null || fail "the install of $build"
  # From a folder that holds no man tree, so that a page that only points to
  # another (.so) would not be found.
  mkdir "$scratch/elsewhere"
  for page in "$scratch"/root/usr/share/man/man6/*.6.gz "$scratch"/plain/share/man/man6/*.6; do
    name=${page#"$scratch"/}
    status=0
    (cd "$scratch/elsewhere" && MANWIDTH=80 man --warnings -l "$page" >"$scratch/page" 2>"$scratch/errors") ||
      status=$?
    if [ $status -ne 0 ] || [ -s "$scratch/errors" ]; then
      cat "$scratch/errors"
      fail "man -l $name: status $status"
    elif ! grep -q "vntstart, vntplay, vnttour" "$scratch/page"; then
      fail "man -l $name does not show the page"
    else
      echo "ok: man -l $name ($(wc -l < "$scratch/page") lines)"
    fi
  done
  ;;

*)
  echo "deb_checks.sh: no check \"$check\"" >&2
  exit 2
  ;;
esac
exit $failed
