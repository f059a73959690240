#!/usr/bin/env bash
# The app as assistive technology meets it. The built app starts on the mock at its login screen (the README's
# launch URL) in a real X window (Xvfb, Qt's xcb platform: the offscreen one has no accessibility bridge), in a
# private D-Bus session with the accessibility bus and the AT-SPI registry (Debian's at-spi2-core, started on
# demand) and a throwaway keyring. A Python AT-SPI client (Tests/Scripts/atspi_login.py) then drives it from
# outside, with nothing of the app's test tools: it finds the login fields by role and name, types a user name and
# password, presses Log In, and reads the footprint screen's title, the first accounts of its list and the
# accounts the sphere shows. Needs xvfb, xauth, dbus, at-spi2-core and python3-pyatspi (scripts/setup).
# Usage: AccessibilityTest.sh [APP]     (default: the optimised tree's build/plain/bin/Kestrova)
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

if [ "${1:-}" = "--inside" ]; then
  # In the X server and the D-Bus session: start the app, run the client against it, stop the app.
  app="$2"
  work="$3"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  # Qt's bridge speaks to the accessibility bus whether or not a screen reader says it runs.
  export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  login='kestrova://start?storyboardName=Login&viewControllerId=LoginViewController&needsNavigationController=true'
  "$app" "$login" >"$work/app.log" 2>&1 &
  app_pid=$!
  timeout 300 /usr/bin/python3 "$root/Tests/Scripts/atspi_login.py" "$app_pid" a11yreader 'Reader-Pass1'
  status=$?
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: the app ended by itself; its output:"
    cat "$work/app.log"
    status=1
  fi
  kill -TERM "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  [ "$status" -eq 0 ] || { echo "The app's output:"; tail -n 40 "$work/app.log"; }
  exit "$status"
fi

app="$(realpath "${1:-$root/build/plain/bin/Kestrova}")"
[ -x "$app" ] || { echo "FAIL: no app at $app (build it: scripts/build plain, or scripts/build app)"; exit 1; }
for tool in xvfb-run xauth dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1; }
done
# Debian's pyatspi is for Debian's Python, whatever python3 is first on the PATH.
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' 2>/dev/null ||
  { echo "FAIL: python3-pyatspi is missing (scripts/setup installs it)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A screen a phone-sized window fits on at its own size.
xvfb-run -a -s "-screen 0 1024x1024x24" \
  dbus-run-session -- "$root/scripts/with-keyring" "$0" --inside "$app" "$work" 2>&1 |
  grep -v -e 'Failed to set fd limit' -e 'Activating service name' -e 'Successfully activated service'
status="${PIPESTATUS[0]}"
[ "$status" -eq 0 ] && echo "An AT-SPI client logs in and reads the footprint: 1 passed, 0 failed" ||
  echo "The AT-SPI client could not log in and read the footprint: 0 passed, 1 failed"
exit "$status"
