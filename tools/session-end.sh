#!/usr/bin/env bash
# The window program as a session ends it: SIGTERM, SIGHUP and SIGINT each end it within 2 s
# without a question, with its settings written and, as nothing was changed, no recovery copy.
# A copy a crashed run left stays as it was through an unattended run (PANOLCD_NO_DIALOGS), and
# --recover-list names it.
#   session-end.sh PROGRAM SAMPLE.LCD WORKDIR
set -euo pipefail
# On a real X display libdbus keeps a buffer whose stack LSan cannot name; the window program's
# own leaks are checked by the window tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
program=$1
sample=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export XDG_STATE_HOME=$work/state
recovery=$XDG_STATE_HOME/panolcd/recovery

fail() {
  echo "session-end: $*" >&2
  exit 1
}
. "$(dirname "$0")/display.sh"
own_display

cp "$sample" DEMO.LCD
printf '[SECTIONS]\r\nRD_SECTION=Main\r\nWR_SECTION=Main\r\n[Main]\r\nAPP= DM=0 PRJ='"'"'%s'"'"'\r\n' \
  "$work/DEMO.LCD" >JOB.INI

# Starts the window program, waits for its window and the project in it, sends the signal and
# checks that it ends within 2 s with exit status 0.
run_until() {
  local signal=$1
  "$program" "$work/JOB.INI" &
  local pid=$!
  window "^PanoLCD" >/dev/null
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "the program ended before SIG$signal"
  kill -"$signal" "$pid"
  local tenths=0
  while kill -0 "$pid" 2>/dev/null && [ $tenths -lt 50 ]; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "still running 5 s after SIG$signal"
  fi
  wait "$pid" || fail "SIG$signal: exit status $?"
  [ $tenths -le 20 ] || fail "SIG$signal: ended only after $tenths tenths of a second"
}

for signal in TERM HUP INT; do
  rm -f JOB.INI.written
  run_until $signal
  grep -q "RECOVERY=" JOB.INI || fail "SIG$signal: the settings were not written"
  [ -z "$(ls -A "$recovery" 2>/dev/null)" ] || fail "SIG$signal: a copy of nothing changed"
done

# A crashed run's copy: its process has ended.
true &
ended=$!
wait $ended
mkdir -p "$recovery"
printf 'unsaved' >"$recovery/$ended-1-0.copy"
printf 'panolcd-recovery 1\noriginal=%s\nkind=LCD\ntime=1765000000\npid=%s\nstart=1\nhash=0000000000000000\nsize=7\n' \
  "$work/DEMO.LCD" "$ended" >"$recovery/$ended-1-0.info"
before=$(ls -l --time-style=full-iso "$recovery" | md5sum)
PANOLCD_NO_DIALOGS=1 run_until TERM
[ "$(ls -l --time-style=full-iso "$recovery" | md5sum)" = "$before" ] ||
  fail "an unattended run touched a crashed run's copy"
"$program" --recover-list | grep -q "  7 B  $work/DEMO.LCD\$" || fail "--recover-list does not name the copy"
