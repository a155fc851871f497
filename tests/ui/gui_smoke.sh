#!/bin/bash
# Drives the real vestra window on an X display without a window manager
# (run under `xvfb-run -a -s "-screen 0 1280x800x24"`): start-up must
# initialise without any activation, clicks on the controls must reach them,
# a modal error box must close with Return, and "Konec" must end the program.
# On la01 the chart reaches far past the window: after a "Termín" request the
# horizontal wheel scrolls to the end of the schedule, where the last bar must
# show beside the frozen names, and "Uložit graf" saves the whole chart.
#
# usage: gui_smoke.sh VESTRA SHOP_DIR LA01_DIR [SCREENSHOT_PREFIX]
#   screenshots: PREFIX-sample.png, PREFIX-la01.png, PREFIX-la01-end.png
set -u
vestra=$(realpath "$1")
shop=$(realpath "$2")
la01=$(realpath "$3")
shot=${4:+$(realpath -m "$4")}

source "$(dirname "$0")/x_session.sh"
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

# start_in DIR SHOP: runs vestra in DIR on a copy of SHOP and waits for its
# start-up (the initialisation runs although nothing activates the window).
start_in() {
  mkdir -p "$1/vysl"
  cp -r "$2"/. "$1"/
  cd "$1" || exit 1
  (exec "$vestra" >"$1/vestra.log" 2>&1) &
  pid=$!
  wait_for 60 lines_in rozvrh.prn 2 || fail "rozvrh.prn not written at start-up"
  [ "$(cat rozvrh.prn)" = $'Rozvrh\r\n======\r' ] || fail "unexpected rozvrh.prn header"
  wait_for 30 window_count_is 1 || fail "no window"
  main=$(windows | head -1)
}
# konec: "Konec" ends the program with status 0.
konec() {
  click 688 671
  wait_for 30 bash -c "! kill -0 $pid 2>/dev/null" || fail "Konec did not end the program"
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status"
}
# pixel_of IMAGE X Y: the colour there as RRGGBB.
pixel_of() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1 | tr -d '#'
}
part_colours=(FF0000 0000FF 008000 FFFF00 FF8040 FF00FF 808000 80FF80 80FFFF 8080FF)

start_in "$scratch/sample" "$shop"

# "Rozvrhnout" with "Vše" and "Termín": one run, trial log 001.
click 590 671
wait_for 30 lines_in vysl/OptPrub001.txt 1 || fail "first request wrote no trial log"
[ -f Operace.opt ] || fail "no Operace.opt"
# The button is disabled now: a second click makes no request. The window
# takes the clicks in order, so once the random request below has logged, a
# request of this click would have logged before it.
click 590 671

# "Reset", "Náhodně", spin edit 5, "Rozvrhnout": five runs in trial log 002.
click 59 671
click 124 711
click 240 710
xdotool key --window "$main" ctrl+a
xdotool type --window "$main" 5
click 590 671
wait_for 30 lines_in vysl/OptPrub002.txt 5 || wait_for 30 lines_in vysl/OptPrub003.txt 5 ||
  fail "random request did not log five runs"
[ -e vysl/OptPrub003.txt ] && fail "second press ran without Reset"
[ -n "$shot" ] && import -window root "$shot-sample.png"

# An error box: rozvrh.prn gone, "Reset", "Rozvrhnout". It closes with Return.
rm rozvrh.prn
click 59 671
click 590 671
wait_for 30 window_count_is 2 || fail "no error box"
box=$(windows | grep -vx "$main" | head -1)
xdotool windowfocus --sync "$box"
xdotool key Return
wait_for 30 window_count_is 1 || fail "error box did not close"

konec

# la01: a "Termín" request schedules to about time 750, far past the window.
start_in "$scratch/la01" "$la01"
click 590 671
wait_for 30 lines_in vysl/OptPrub001.txt 1 || fail "la01 request wrote no trial log"
[ -n "$shot" ] && import -window root "$shot-la01.png"
# The operation that ends last, from the saved schedule: its end, part and row.
last=$(tr -d '\r' <Operace.opt | sort -k7,7n | tail -1)
end=$((10#${last:21:3}))
part=$((10#${last:1:2}))
row=$((10#${last:25:2}))
colour=${part_colours[part - 1]}
# Scroll until the end sits near x 900, with the horizontal wheel (button 7)
# and the last two notches with Shift and the vertical wheel (button 5); a
# notch moves three axis steps of 64 pixels.
notches=$(((100 + 8 * end - 900) / 192))
xdotool mousemove --window "$main" 500 300 click --repeat $((notches - 2)) --delay 20 7
xdotool keydown shift click --repeat 2 --delay 20 5 keyup shift
scroll=$((notches * 192))
x=$((100 + 8 * end - 3 - scroll)) # the bar's last pixels, in the window
y=$((25 * row + 24))
screen=$(mktemp --suffix=.png)
seen=
for ((i = 0; i < 50; i++)); do
  import -window root "$screen"
  seen=$(pixel_of "$screen" $((x - 3)) "$y")
  [ "$seen" = "$colour" ] && break
  sleep 0.1
done
[ -n "$shot" ] && cp "$screen" "$shot-la01-end.png"
[ "$seen" = "$colour" ] || fail "last bar (end $end, row $row) not shown after scrolling: $seen"
# The names stay put: M00 in its orange box, D01 in red.
[ "$(pixel_of "$screen" 62 45)" = FF8000 ] || fail "machine name not in view"
[ "$(pixel_of "$screen" 54 277)" = FF0000 ] || fail "part name not in view"
rm -f "$screen"

# "Uložit graf", Return in the save dialog: rozvrh.png with the whole chart.
click 504 712
wait_for 30 window_count_is 2 || fail "no save dialog"
dialog=$(windows | grep -vx "$main" | head -1)
xdotool windowfocus --sync "$dialog"
xdotool key Return
wait_for 30 test -s rozvrh.png || fail "rozvrh.png not written"
wait_for 30 window_count_is 1 || fail "save dialog did not close"
width=$(identify -format %w rozvrh.png)
[ "$width" -ge $((100 + 8 * end)) ] || fail "rozvrh.png is $width pixels wide, the chart ends at $end"
[ "$(pixel_of rozvrh.png $((100 + 8 * end - 3)) "$y")" = "$colour" ] || fail "last bar not in rozvrh.png"
[ "$(pixel_of rozvrh.png 65 45)" = FF8000 ] || fail "names not in rozvrh.png"
[ -n "$shot" ] && cp rozvrh.png "$shot-la01-saved.png"
konec
echo "gui smoke passed"
