#!/usr/bin/env bash
# `vestra [FOLDER]` and `lunor [FOLDER]` run as processes: a good folder given
# from elsewhere (absolute and relative), the current folder by default, a
# missing folder, a file instead of a folder, --help, --version and wrong
# arguments. vestra's --help, --version and folder errors are checked with no
# display at all: they must be answered before any window exists.
#
# usage: folder_argument.sh VESTRA LUNOR EXAMPLES_DIR
set -u
vestra=$(realpath "$1")
lunor=$(realpath "$2")
examples=$(realpath "$3")

scratch=$(mktemp -d)
vestra_pid=
cleanup() {
  [ -n "$vestra_pid" ] && kill "$vestra_pid" 2>/dev/null && wait "$vestra_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

passed=0
failed=0
check() {  # check NAME COMMAND...: one named expectation
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
  fi
}
# run DIR PROGRAM ARGS...: runs in DIR, keeps status, stdout and stderr.
run() {
  local dir=$1
  shift
  (cd "$dir" && "$@" >"$scratch/out" 2>"$scratch/err" </dev/null)
  status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
# Like run, with no display: a QApplication could not start here.
run_headless() {
  local dir=$1
  shift
  run "$dir" env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"
}
is() { [ "$1" = "$2" ] || { echo "     got:      $(printf %q "$1")" && echo "     expected: $(printf %q "$2")" && false; }; }
matches() { [[ "$1" =~ $2 ]] || { echo "     got: $(printf %q "$1")" && false; }; }
contains() { [[ "$1" == *"$2"* ]] || { echo "     missing: $2" && false; }; }
absent() { [ ! -e "$1" ] || { echo "     exists: $1" && false; }; }
one_line() { [ -n "$1" ] && [ "$(printf '%s\n' "$1" | wc -l)" -eq 1 ]; }

mkdir -p "$scratch/elsewhere" "$scratch/tasks" "$scratch/default"
cp "$examples/lunor/lunor.txt" "$scratch/tasks/"
cp "$examples/lunor/lunor.txt" "$scratch/default/"
printf 'not a folder\n' >"$scratch/plain.txt"

# --- lunor ---
run "$scratch/default" "$lunor"
check "lunor without FOLDER works in the current folder" is "$status/$out/$err" "0//"
run "$scratch/elsewhere" "$lunor" "$scratch/tasks"
check "lunor FOLDER (absolute) from another folder" is "$status/$out/$err" "0//"
check "lunor FOLDER writes the report that a run inside the folder writes" \
  cmp "$scratch/tasks/lunor.prn" "$scratch/default/lunor.prn"
check "lunor FOLDER writes nothing in the current folder" is "$(ls -A "$scratch/elsewhere")" ""
rm "$scratch/tasks/lunor.prn"
run "$scratch" "$lunor" tasks
check "lunor FOLDER (relative)" is "$status" 0
check "lunor FOLDER (relative) writes its report there" cmp "$scratch/tasks/lunor.prn" "$scratch/default/lunor.prn"

run "$scratch/elsewhere" "$lunor" "$scratch/missing"
check "lunor with a missing folder exits 2" is "$status/$out" "2/"
check "lunor with a missing folder says so in one line" \
  is "$err" "lunor: cannot work in folder '$scratch/missing': No such file or directory"
run "$scratch/elsewhere" "$lunor" "$scratch/plain.txt"
check "lunor with a file for a folder exits 2" is "$status/$out" "2/"
check "lunor with a file for a folder names it and the reason" \
  is "$err" "lunor: cannot work in folder '$scratch/plain.txt': Not a directory"
check "lunor with a bad folder writes no report anywhere" is "$(ls -A "$scratch/elsewhere")" ""

run "$scratch/elsewhere" "$lunor" --help
check "lunor --help exits 0 and prints nothing on stderr" is "$status/$err" "0/"
check "lunor --help shows the usage" contains "$out" "usage: lunor [FOLDER]"
check "lunor --help names the file read" contains "$out" "lunor.txt"
check "lunor --help names the file written" contains "$out" "lunor.prn"
check "lunor --help writes no file" is "$(ls -A "$scratch/elsewhere")" ""
run "$scratch/elsewhere" "$lunor" --version
check "lunor --version" matches "$status/$out/$err" '^0/lunor [0-9]+\.[0-9]+\.[0-9]+/$'
run "$scratch/elsewhere" "$lunor" --frobnicate
check "lunor with an unknown option exits 2" is "$status/$out" "2/"
check "lunor with an unknown option names it" contains "$err" "'--frobnicate'"
run "$scratch/elsewhere" "$lunor" "$scratch/tasks" "$scratch/default"
check "lunor with two folders exits 2" is "$status/$out" "2/"
run "$scratch/elsewhere" "$lunor" -- "$scratch/tasks"
check "lunor -- FOLDER" is "$status/$err" "0/"

# --- vestra: everything that must be answered before a window exists ---
run_headless "$scratch/elsewhere" "$vestra" --help
check "vestra --help exits 0 without a display" is "$status/$err" "0/"
check "vestra --help shows the usage" contains "$out" "usage: vestra [FOLDER]"
for f in Dily.txt Operace.txt Stroje.txt Kapacity.txt Operace.opt rozvrh.prn vysl/OptPrub; do
  check "vestra --help names $f" contains "$out" "$f"
done
run_headless "$scratch/elsewhere" "$vestra" --version
check "vestra --version without a display" matches "$status/$out/$err" '^0/vestra [0-9]+\.[0-9]+\.[0-9]+/$'
run_headless "$scratch/elsewhere" "$vestra" "$scratch/missing"
check "vestra with a missing folder exits 2 before any window" is "$status/$out" "2/"
check "vestra with a missing folder says so in one line" \
  is "$err" "vestra: cannot work in folder '$scratch/missing': No such file or directory"
run_headless "$scratch/elsewhere" "$vestra" "$scratch/plain.txt"
check "vestra with a file for a folder exits 2 before any window" is "$status/$out" "2/"
check "vestra with a file for a folder names it and the reason" \
  is "$err" "vestra: cannot work in folder '$scratch/plain.txt': Not a directory"
run_headless "$scratch/elsewhere" "$vestra" -x
check "vestra with an unknown option exits 2" is "$status/$out" "2/"
check "vestra with an unknown option answers in two lines" contains "$err" $'\'-x\'\nTry \'vestra --help\'.'
run_headless "$scratch/elsewhere" "$vestra" a b
check "vestra with two folders exits 2" is "$status/$out" "2/"
check "vestra with bad arguments wrote nothing" is "$(ls -A "$scratch/elsewhere")" ""

# --- vestra --check: the shop check on the command line, no display ---
run_headless "$scratch/elsewhere" "$vestra" --check "$examples/shop"
check "vestra --check on the sample shop exits 0 without a display" is "$status/$out/$err" "0/Dílna: bez nálezů/"
run_headless "$examples/la01" "$vestra" --check
check "vestra --check on la01 (the current folder) exits 0" is "$status/$out/$err" "0/Dílna: bez nálezů/"
cp -R "$examples/shop" "$scratch/slips"
mkdir -p "$scratch/slips/vysl"
# Dily.txt without its final CR LF, a part id typo and a machine group typo.
head -c -2 "$examples/shop/Dily.txt" >"$scratch/slips/Dily.txt"
sed -i 's/^D02 1 FRE/D20 1 FRE/; s/^D03 2 VRT/D03 2 VTR/' "$scratch/slips/Operace.txt"
before=$(ls -lR --time-style=full-iso "$scratch/slips")
run_headless "$scratch/elsewhere" "$vestra" --check "$scratch/slips"
check "vestra --check with findings exits 1" is "$status/$err" "1/"
check "vestra --check names the unread last line" \
  contains "$out" "Dily.txt:11: poslední řádek „D10 077 1“ nekončí CR LF, a proto se nenačte"
check "vestra --check names the part id typo" \
  contains "$out" "Operace.txt:6: operace patří dílu „D20“, který v Dily.txt není"
check "vestra --check names the group typo" \
  contains "$out" "Operace.txt:11: skupinu strojů „VTR“ nemá žádný stroj ve Stroje.txt"
check "vestra --check ends with the count" matches "$out" $'\nDílna: [0-9]+ nálezů$'
check "vestra --check writes nothing" is "$(ls -lR --time-style=full-iso "$scratch/slips")" "$before"
rm "$scratch/slips/Kapacity.txt"
run_headless "$scratch/elsewhere" "$vestra" --check "$scratch/slips"
check "vestra --check with a missing file exits 2 and names it" \
  is "$status/$out/$err" "2//vestra: Kapacity.txt: Soubor nebo složka neexistuje"

# --- vestra FOLDER: the window starts in the folder (offscreen) ---
# The start-up recreates the history file rozvrh.prn in the working folder.
cp -R "$examples/shop" "$scratch/shop"
mkdir -p "$scratch/shop/vysl"
(cd "$scratch/elsewhere" && exec env QT_QPA_PLATFORM=offscreen "$vestra" ../shop \
  >"$scratch/vestra.out" 2>"$scratch/vestra.err" </dev/null) &
vestra_pid=$!
header_written() { [ "$(cat "$scratch/shop/rozvrh.prn" 2>/dev/null)" = $'Rozvrh\r\n======\r' ]; }
for ((i = 0; i < 600; i++)); do
  header_written && break
  kill -0 "$vestra_pid" 2>/dev/null || break
  sleep 0.1
done
check "vestra ../shop starts in that folder (rozvrh.prn written there)" header_written
check "vestra ../shop is still running" kill -0 "$vestra_pid"
check "vestra ../shop writes nothing in the folder it was started from" \
  is "$(ls -A "$scratch/elsewhere")" ""
kill "$vestra_pid" 2>/dev/null
wait "$vestra_pid" 2>/dev/null
vestra_pid=
check "vestra ../shop left the shop files as they were" \
  diff -r -x rozvrh.prn -x vysl "$examples/shop" "$scratch/shop"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
