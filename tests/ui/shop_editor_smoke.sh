#!/bin/bash
# The "Dílna" window of the real program on an X display without a window
# manager (run under `xvfb-run -a -s "-screen 0 1280x800x24"`): open it from
# the main window, change one part's due by keyboard, save with Ctrl+S, and
# run "Rozvrhnout" on the saved shop. Exactly the due's bytes must change,
# nothing but the four shop files may be written, and the run must end with
# its trial log and best schedule.
#
# usage: shop_editor_smoke.sh VESTRA SHOP_DIR [SCREENSHOT_PREFIX]
set -u
vestra=$(realpath "$1")
shop=$(realpath "$2")
shot=${3:+$(realpath -m "$3")}

source "$(dirname "$0")/x_session.sh"

mkdir -p "$scratch/shop/vysl"
cp -r "$shop"/. "$scratch/shop"/
cd "$scratch/shop" || exit 1
cp Dily.txt "$scratch/Dily.before"
(exec "$vestra" >"$scratch/vestra.log" 2>&1) &
pid=$!
wait_for 60 lines_in rozvrh.prn 2 || fail "vestra did not start"
wait_for 30 window_count_is 1 || fail "no window"
main=$(windows | head -1)

# "Dílna", under "Konec".
xdotool mousemove --window "$main" 685 712 click 1
wait_for 30 window_count_is 2 || fail "no Dílna window"
editor=$(windows | grep -vx "$main" | head -1)
wait_for 30 viewable "$editor" || fail "the Dílna window is not shown"
# The first cell of "Díly" (D01), one to the right ("Termín"), type 77.
xdotool mousemove --window "$editor" 30 88 click 1
xdotool windowfocus --sync "$editor"
xdotool key Right
xdotool type 77
xdotool key Return
[ -n "$shot" ] && import -window root "$shot-edited.png"
xdotool key ctrl+s
# Exactly the due of D01 (record 2, positions 4-6) changes: 077.
expected=$(head -c 15 "$scratch/Dily.before")077$(tail -c +19 "$scratch/Dily.before")
wait_for 30 bash -c "[ \"\$(cat Dily.txt)\" = \"\$0\" ]" "$expected" ||
  fail "Dily.txt not saved as expected: $(od -c Dily.txt | head -3)"
[ -e Operace.opt ] && fail "the save wrote Operace.opt"
[ -e Dily.txt.tmp ] && fail "a temporary file was left"

# "Rozvrhnout" runs on the saved shop (every run reloads the files).
xdotool mousemove --window "$main" 590 671 click 1
wait_for 30 lines_in vysl/OptPrub001.txt 1 || fail "no run after the save"
[ -n "$shot" ] && import -window root "$shot-run.png"
grep -q "D01 077" Operace.opt 2>/dev/null && fail "Operace.opt holds part records"
[ "$(head -c 3 Operace.opt)" = "D01" ] || fail "no best schedule"

# "Konec" ends the program, editor and all.
xdotool mousemove --window "$main" 688 671 click 1
wait_for 30 bash -c "! kill -0 $pid 2>/dev/null" || fail "Konec did not end the program"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "shop editor smoke passed"
