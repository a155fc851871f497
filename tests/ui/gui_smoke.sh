#!/bin/bash
# Drives the real vestra window on an X display without a window manager
# (run under `xvfb-run -a -s "-screen 0 1280x800x24"`): start-up must
# initialise without any activation, clicks on the controls must reach them,
# a modal error box must close with Return, and "Konec" must end the program.
#
# usage: gui_smoke.sh VESTRA SHOP_DIR [SCREENSHOT.png]
set -u
vestra=$(realpath "$1")
shop=$(realpath "$2")
shot=${3:+$(realpath -m "$3")}

scratch=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# wait_for SECONDS COMMAND...: polls until COMMAND succeeds.
wait_for() {
  local limit=$(($1 * 10))
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
windows() { xdotool search --pid "$pid" 2>/dev/null; }
window_count_is() { [ "$(windows | wc -l)" -eq "$1" ]; }
lines_in() { [ -f "$1" ] && [ "$(grep -c $'\r$' "$1")" -eq "$2" ]; }
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

cp -r "$shop"/. "$scratch"/
mkdir -p "$scratch/vysl"
cd "$scratch" || exit 1
(exec "$vestra" >"$scratch/vestra.log" 2>&1) &
pid=$!

# Start-up: the initialisation runs although nothing activates the window.
wait_for 60 lines_in rozvrh.prn 2 || fail "rozvrh.prn not written at start-up"
[ "$(cat rozvrh.prn)" = $'Rozvrh\r\n======\r' ] || fail "unexpected rozvrh.prn header"
wait_for 30 window_count_is 1 || fail "no window"
main=$(windows | head -1)

# "Rozvrhnout" with "Vše" and "Termín": one run, trial log 001.
click 590 671
wait_for 30 lines_in vysl/OptPrub001.txt 1 || fail "first request wrote no trial log"
[ -f Operace.opt ] || fail "no Operace.opt"
# The button is disabled now: a second click makes no request.
click 590 671
sleep 0.5
[ -e vysl/OptPrub002.txt ] && fail "second press ran without Reset"

# "Reset", "Náhodně", spin edit 5, "Rozvrhnout": five runs in trial log 002.
click 59 671
click 124 711
click 240 710
xdotool key --window "$main" ctrl+a
xdotool type --window "$main" 5
click 590 671
wait_for 30 lines_in vysl/OptPrub002.txt 5 || fail "random request did not log five runs"
[ -n "$shot" ] && import -window root "$shot"

# An error box: rozvrh.prn gone, "Reset", "Rozvrhnout". It closes with Return.
rm rozvrh.prn
click 59 671
click 590 671
wait_for 30 window_count_is 2 || fail "no error box"
box=$(windows | grep -vx "$main" | head -1)
xdotool windowfocus --sync "$box"
xdotool key Return
wait_for 30 window_count_is 1 || fail "error box did not close"

# "Konec" ends the program.
click 688 671
wait_for 30 bash -c "! kill -0 $pid 2>/dev/null" || fail "Konec did not end the program"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "gui smoke passed"
