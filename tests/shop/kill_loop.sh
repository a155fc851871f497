#!/usr/bin/env bash
# Kills shop saves at random moments and races two saves of one folder, then
# checks what a user would find: after the recovery that vestra runs at its
# start, all four files are old or all are new, and no staging folder is
# left. Not part of the test command (it runs for minutes); run it by hand:
#
#   bash tests/shop/kill_loop.sh build/release/tests/shop/save_probe [KILLS] [RACES] [PARENT]
#
# PARENT is where the scratch folder goes (default /tmp): a real disk makes
# the syncs slow enough for kills to land in the middle of a save.
set -u
probe=$(realpath "$1")
kills=${2:-400}
races=${3:-200}
dir=$(mktemp -d "${4:-/tmp}/kill_loop_XXXXXX")
trap 'rm -rf "$dir"' EXIT

"$probe" save "$dir" t0 || exit 1
before=t0
bad=0
mixed_before_recovery=0
finished_new=0
kept_old=0
for i in $(seq "$kills"); do
  "$probe" save "$dir" "t$i" &
  pid=$!
  # 0 to 6 ms: from before the process has started to after it has ended.
  sleep "0.00$((RANDOM % 7))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  state=$("$probe" verify "$dir")
  [[ $state == mixed* || $state != *" 0" ]] && mixed_before_recovery=$((mixed_before_recovery + 1))
  "$probe" recover "$dir" || { bad=$((bad + 1)); continue; }
  state=$("$probe" verify "$dir")
  case "$state" in
    "t$i 0") finished_new=$((finished_new + 1)); before="t$i" ;;
    "$before 0") kept_old=$((kept_old + 1)) ;;
    *) bad=$((bad + 1)); echo "kill $i: after recovery: $state (before: $before)" ;;
  esac
done
echo "kills: $kills, new after recovery: $finished_new, old kept: $kept_old," \
  "torn or left over before recovery: $mixed_before_recovery, bad after recovery: $bad"

race_bad=0
refused=0
for i in $(seq "$races"); do
  "$probe" save "$dir" "a$i" 2>"$dir.a" &
  a=$!
  "$probe" save "$dir" "b$i" 2>"$dir.b" &
  b=$!
  wait "$a"; ra=$?
  wait "$b"; rb=$?
  [ "$ra" -ne 0 ] && refused=$((refused + 1)) && cat "$dir.a"
  [ "$rb" -ne 0 ] && refused=$((refused + 1)) && cat "$dir.b"
  state=$("$probe" verify "$dir")
  case "$state" in
    "a$i 0" | "b$i 0") ;;
    *) race_bad=$((race_bad + 1)); echo "race $i: $state" ;;
  esac
done
rm -f "$dir.a" "$dir.b"
echo "races: $races, refused saves: $refused, mixed or left over: $race_bad"
[ "$bad" -eq 0 ] && [ "$race_bad" -eq 0 ]
