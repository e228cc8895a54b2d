#!/usr/bin/env bash
# Runs the Windows programs of a cross build under Wine, in a Wine prefix of the build's own:
#   wine.sh PREFIX PROGRAM [ARGUMENTS...]  runs the program (making the prefix first if needed)
#   wine.sh PREFIX --start                 makes the prefix and keeps a Wine server running
#   wine.sh PREFIX --stop                  ends that server
# The tests of a cross build use it as their emulator; --start and --stop frame a test run.
set -euo pipefail

prefix=$1
shift
# Shortcuts made in the prefix (by the installer under test) make no menu entries on this machine.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine_bin=/usr/lib/wine
[ -x "$wine_bin/wine64" ] || wine_bin=$(dirname "$(command -v wine64)")

# A fresh prefix takes 10 to 25 s, so it is made once; the lock keeps tests that start
# together from making it twice.
make_prefix() {
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine_bin/wine64" wineboot --init >/dev/null 2>&1
    # A crashing program must end, not wait for a click in Wine's crash dialog.
    "$wine_bin/wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
      /d 0 /f >/dev/null 2>&1
    # Windows live on a desktop of Wine's own, which activates and frames them as Windows does,
    # also on a display without a window manager.
    "$wine_bin/wine64" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f \
      >/dev/null 2>&1
    "$wine_bin/wine64" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x600 \
      /f >/dev/null 2>&1
  fi
  flock -u 9
}

case ${1:-} in
  --start)
    make_prefix
    # Without a running server every program would start one and wait for it: seconds each.
    "$wine_bin/wineserver" -p </dev/null >/dev/null 2>&1 || true  # or one runs already
    # Wine's own services start with the first program and outlive it; started here, they do not
    # hold on to the output of a test, which the test runner waits for.
    "$wine_bin/wine64" cmd /c exit </dev/null >/dev/null 2>&1
    ;;
  --stop)
    # Ends the server and its programs, and waits until they are gone.
    "$wine_bin/wineserver" -k </dev/null >/dev/null 2>&1 || true
    "$wine_bin/wineserver" -w </dev/null >/dev/null 2>&1 || true
    ;;
  *)
    make_prefix
    exec "$wine_bin/wine64" "$@"
    ;;
esac
