#!/bin/sh
# Runs the Windows program VNT_WINE_PROGRAM (vntplay.exe, ...) of the cross
# build VNT_WINDOWS_BUILD under wine, with the headless host's file names
# made Windows names (Z: is the machine's root in a wine prefix). The tests
# start it as they start a native program (tests/support/program_run.h).
for name in VANTOREL_SCRIPT VANTOREL_TRACE VANTOREL_SHOTS VANTOREL_SPEECH_LOG; do
  eval "value=\${$name:-}"
  case "$value" in
    /*) export "$name=Z:$value" ;;
  esac
done
export WINEDEBUG=-all
exec wine "$VNT_WINDOWS_BUILD/$VNT_WINE_PROGRAM" "$@"
