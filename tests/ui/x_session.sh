# Shared by the scripts that drive the real vestra window on an X display
# (sourced, not run). Gives a scratch folder removed at exit, the program's
# PID in $pid (killed at exit when still set), and small polling helpers.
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
# lines_in FILE N: FILE exists and has N lines ending in CR LF.
lines_in() { [ -f "$1" ] && [ "$(grep -c $'\r$' "$1")" -eq "$2" ]; }
# viewable WINDOW: the window is mapped and shown, ready for input.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
