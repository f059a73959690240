#!/usr/bin/env bash
# scripts/run keeps the mock and the real back-end apart: a plain run starts the
# mock from the welcome screen, --real (or KESTROVA_BACKEND=real) starts the real
# one, and neither sees the settings the other stored. A stand-in app records
# what it was started with, and stores a mock flag as the app does when a launch
# URL starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cat > "$tmp/app" <<'APP'
#!/usr/bin/env bash
{ echo "config=$XDG_CONFIG_HOME"; echo "data=$XDG_DATA_HOME"; echo "args=$*"; } > "$RUN_TEST_REPORT"
if [ -f "$XDG_CONFIG_HOME/defaults.json" ]; then echo "found=$(cat "$XDG_CONFIG_HOME/defaults.json")" >> "$RUN_TEST_REPORT"; fi
case "${1:-}" in *storyboardName=*) echo '{"mock":true}' > "$XDG_CONFIG_HOME/defaults.json" ;; esac
APP
chmod +x "$tmp/app"

failures=0
run() {  # run EXPECTED-LINES... -- ARGS...
  local expected=()
  while [ "$1" != "--" ]; do expected+=("$1"); shift; done
  shift
  export RUN_TEST_REPORT="$tmp/report"
  rm -f "$RUN_TEST_REPORT"
  KESTROVA_APP="$tmp/app" KESTROVA_HOME="$tmp/home" "$root/scripts/run" "$@" || { echo "FAIL: run $* exited $?"; failures=$((failures + 1)); return; }
  for line in "${expected[@]}"; do
    if ! grep -qxF -- "$line" "$RUN_TEST_REPORT"; then
      echo "FAIL: run $*: no line '$line' in:"; cat "$RUN_TEST_REPORT"; failures=$((failures + 1))
    fi
  done
}

welcome='kestrova://start?storyboardName=Welcome&viewControllerId=WelcomeViewControllerID&needsNavigationController=true'
run "config=$tmp/home/mock/config" "args=$welcome" -- 
run "config=$tmp/home/mock/config" 'found={"mock":true}' "args=$welcome" --
# The mock's stored flag stays in the mock's folder.
run "config=$tmp/home/real/config" "data=$tmp/home/real/data" "args=" -- --real
if grep -q '^found=' "$tmp/report"; then echo "FAIL: the real run read the mock's settings"; failures=$((failures + 1)); fi
KESTROVA_BACKEND=real run "config=$tmp/home/real/config" "args=" --
if grep -q '^found=' "$tmp/report"; then echo "FAIL: KESTROVA_BACKEND=real read the mock's settings"; failures=$((failures + 1)); fi
run "config=$tmp/home/mock/config" "args=kestrova://start?storyboardName=Login" -- 'kestrova://start?storyboardName=Login'

# A launch URL would turn the real run into a mock one: refused, nothing started.
rm -f "$tmp/report"
if KESTROVA_APP="$tmp/app" KESTROVA_HOME="$tmp/home" "$root/scripts/run" --real "$welcome" 2>/dev/null || [ -f "$tmp/report" ]; then
  echo "FAIL: --real with a launch URL was not refused"; failures=$((failures + 1))
fi
if KESTROVA_APP="$tmp/app" KESTROVA_BACKEND=staging "$root/scripts/run" 2>/dev/null; then
  echo "FAIL: an unknown back-end was accepted"; failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "scripts/run keeps the back-ends apart"
exit "$failures"
