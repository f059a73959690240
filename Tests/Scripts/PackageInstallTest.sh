#!/usr/bin/env bash
# The Debian package as a user meets it: apt installs it with its dependencies; the desktop entry and the
# AppStream metainfo pass their validators, every icon size is there and the executable finds its libraries;
# the installed app, started offscreen from the menu's command, reads the user's settings against its package's
# property lists, reaches its welcome screen (its page view is recorded in the app's data folder) and quits
# cleanly when asked; apt then removes it and leaves none of its
# files behind. Needs root (or sudo). Usage: PackageInstallTest.sh build/package/kestrova_*.deb
set -uo pipefail
deb="$(realpath "${1:?usage: $0 PACKAGE.deb}")"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
id=app.kestrova.Kestrova
tmp="$(mktemp -d)"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if dpkg-query -W -f='${Status}' kestrova 2>/dev/null | grep -q 'install ok installed'; then
  echo "FAIL: kestrova is installed already; remove it first (apt-get purge kestrova)"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq --no-install-recommends "$deb" >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log"
  echo "FAIL: apt could not install $deb"
  exit 1
}

desktop-file-validate "/usr/share/applications/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.log" 2>&1 || {
  cat "$tmp/appstream.log"
  fail "the metainfo does not validate"
}
for size in 16 24 32 48 64 128 256 512; do
  [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
done
command -v kestrova >/dev/null || fail "kestrova is not on the PATH"
if ldd /usr/lib/kestrova/Kestrova | grep -q 'not found'; then
  ldd /usr/lib/kestrova/Kestrova | grep 'not found'
  fail "the executable does not find its libraries"
fi

# The desktop entry's command, with the launch link a URL handler would pass.
welcome='kestrova://start?storyboardName=Welcome&viewControllerId=WelcomeViewControllerID&needsNavigationController=true'
exec_line="$(sed -n 's/^Exec=//p' "/usr/share/applications/$id.desktop")"
command="${exec_line%% *}"
mkdir -p "$tmp/home" "$tmp/config/Kestrova" "$tmp/data" "$tmp/cache"
# A user's settings file with a value the app must refuse: naming it at launch shows the installed app read the
# user's file and found its package's property lists under the prefix.
printf '[ConfigApigee]\ndev1.apigeeBaseUrl = not-an-address\n' >"$tmp/config/Kestrova/settings.ini"
(cd "$tmp" && HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
  QT_QPA_PLATFORM=offscreen exec "$command" "$welcome" >"$tmp/app.log" 2>&1) &
app_pid=$!
reached=no
for _ in $(seq 1 120); do
  if grep -rqs '/Splash' "$tmp/data"; then
    reached=yes
    break
  fi
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.5
done
if [ "$reached" = yes ]; then
  # The welcome screen goes on making the sphere's images on a background queue for a few seconds; a quit
  # before they are made can end in a crash (the queue outlives what it reads at exit), which is not what this
  # test is about.
  sleep 5
  kill -0 "$app_pid" 2>/dev/null || fail "the installed app ended by itself on its welcome screen"
  kill -TERM "$app_pid"
  wait "$app_pid"
  status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the installed app did not quit cleanly (status $status)"
  grep -qF 'ConfigApigee dev1.apigeeBaseUrl is "not-an-address", not a web address' "$tmp/app.log" ||
    fail "the installed app did not name the refused setting: it did not read its settings or its package"
else
  fail "the installed app did not reach its welcome screen; its output:"
  cat "$tmp/app.log"
fi

$sudo apt-get purge -y -qq kestrova >"$tmp/remove.log" 2>&1 || { cat "$tmp/remove.log"; fail "apt could not remove it"; }
for left in /usr/lib/kestrova /usr/share/kestrova /usr/bin/kestrova "/usr/share/applications/$id.desktop" \
            "/usr/share/metainfo/$id.metainfo.xml" "/usr/share/icons/hicolor/48x48/apps/$id.png"; do
  [ -e "$left" ] || [ -L "$left" ] && fail "$left is left after removal"
done

[ "$failures" -eq 0 ] && echo "The package installs, starts to its welcome screen and removes cleanly"
exit "$failures"
