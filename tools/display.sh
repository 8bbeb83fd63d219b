# Sourced by the tests that run the window program on an X display of their own: `own_display`
# starts Xvfb on a free display and exports DISPLAY (the server ends with the script);
# `window TITLE` waits up to 30 s for a visible window whose title matches and prints its id.
# The sourcing script defines `fail`.

own_display() {
  # Xvfb picks a free display number itself and tells it: tests running side by side never
  # share one.
  local number=$PWD/.display-number
  rm -f "$number"
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  display_server=$!
  trap 'kill "$display_server" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.1; done
  [ -s "$number" ] || fail "Xvfb did not start"
  export DISPLAY=:$(tr -d '[:space:]' <"$number") QT_QPA_PLATFORM=xcb
}

window() {
  local found=
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
  fail "no window \"$1\""
}
