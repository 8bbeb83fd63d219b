#!/usr/bin/env bash
# Unsaved work survives kill -9, with the real program on an X display of its own (Xvfb) and
# the user's keys and clicks from xdotool: the project and its program are changed, their copies
# come after the pause, the program is killed; the next start offers both, Pokračovat restores
# them unsaved, and F2 writes exactly what the copies held. Changed and killed again, the next
# start's "Zahodit vše" removes the copy and the file stays as it was. Changed once more, SIGTERM
# writes the copy at once and ends the program within 2 s.
#   recover-after-kill.sh PROGRAM SAMPLE_DIR WORKDIR
set -euo pipefail
program=$1
samples=$2
work=$3
# Killed runs have no exit at which leaks could be checked.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
cp -r "$samples"/. .
export XDG_STATE_HOME=$work/state
recovery=$XDG_STATE_HOME/panolcd/recovery
printf '[SECTIONS]\r\nRD_SECTION=Main\r\nWR_SECTION=Main\r\n[Main]\r\nAPP= DM=0 PRJ='"'"'%s'"'"'\r\nRECOVERY= ON=1 SEC=5\r\n' \
  "$work/DEMO.LCD" >JOB.INI

fail() {
  echo "recover-after-kill: $*" >&2
  command -v import >/dev/null && import -window root "$work/failure.png" 2>/dev/null || true
  exit 1
}
. "$(dirname "$0")/display.sh"
own_display
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; kill "$display_server" 2>/dev/null || true' EXIT

start() {
  "$program" "$work/JOB.INI" >>run.log 2>&1 &
  pid=$!
}
kill_hard() {
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}
copies() { ls "$recovery"/*.info 2>/dev/null | wc -l; }
await_copies() {
  for _ in $(seq 300); do [ "$(copies)" -eq "$1" ] && return; sleep 0.1; done
  fail "$(copies) copies, not $1"
}
keys_to() {
  sleep 1 # a window just shown takes keys once Qt has it in hand
  xdotool windowfocus --sync "$1"
  shift
  xdotool key --delay 50 "$@"
}

# Changed: the project's name (typed and applied in its window) and the program (typed in its
# editor, F4).
start
main=$(window "^PanoLCD")
sleep 5 # the project's window opens after the main window
xdotool mousemove 135 106 click 1
sleep 0.3
xdotool key End
xdotool type --delay 30 " X"
xdotool mousemove 515 107 click 1
sleep 0.3
xdotool key F4
sleep 2.5
xdotool type --delay 30 "' zmena"
xdotool key Return
await_copies 2
cp -r "$recovery" held
kill_hard
cmp -s DEMO.LCD "$samples/DEMO.LCD" || fail "the project's file changed"
cmp -s DEMO.PRG "$samples/DEMO.PRG" || fail "the program's file changed"

# Offered and restored; F2 writes what the copies held, and no copy is left.
start
keys_to "$(window "Obnoven")" Return
main=$(window "^PanoLCD")
sleep 5
keys_to "$main" F2
for info in held/*.info; do
  original=$(sed -n 's/^original=//p' "$info")
  for _ in $(seq 100); do cmp -s "$original" "${info%.info}.copy" && break; sleep 0.1; done
  cmp -s "$original" "${info%.info}.copy" || fail "F2 did not write what the copy of $original held"
done
await_copies 0

# Changed again and killed; "Zahodit vše" leaves the saved file and no copy.
saved=$(md5sum DEMO.PRG)
keys_to "$main" F4
sleep 2
xdotool type --delay 30 "' znovu"
await_copies 1
kill_hard
start
dialog=$(window "Obnoven")
keys_to "$dialog" alt+z
sleep 0.5 # a mnemonic clicks its button a moment later
keys_to "$dialog" Return
window "^PanoLCD" >/dev/null
sleep 2
[ "$(copies)" -eq 0 ] || fail "Zahodit vše left a copy"
[ "$(md5sum DEMO.PRG)" = "$saved" ] || fail "Zahodit vše changed the program's file"

# SIGTERM right after a change, long before the pause is over: the copy is written at once and
# the program ends within 2 s, with status 0, without a question.
keys_to "$(window "^PanoLCD")" F4
sleep 2
xdotool type --delay 30 "' posledni"
kill -TERM "$pid"
for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 2 s after SIGTERM"
wait "$pid" || fail "SIGTERM: exit status $?"
pid=
[ "$(copies)" -eq 1 ] || fail "SIGTERM wrote $(copies) copies, not 1"
[ "$(md5sum DEMO.PRG)" = "$saved" ] || fail "SIGTERM changed the program's file"
grep -q "' posledni" "$recovery"/*.copy || fail "the copy lacks what was typed last"
