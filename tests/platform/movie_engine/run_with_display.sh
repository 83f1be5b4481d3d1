#!/bin/sh
# Runs a test program that needs a display: under the display it is given, or under a
# private Xvfb when there is none. Xvfb picks a free display number itself (-displayfd), so
# test programs started side by side never land on one server.
if [ -n "$DISPLAY" ] || [ "$QT_QPA_PLATFORM" = offscreen ]; then
  exec "$@"
fi
work=$(mktemp -d) || exit 1
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>>"$work/display" 2>"$work/server.log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 143' INT TERM
tries=0
while [ "$(wc -l <"$work/display")" -lt 1 ]; do
  if ! kill -0 $server 2>/dev/null || [ $tries -ge 400 ]; then
    echo "run_with_display: Xvfb did not start (is it installed? scripts/setup.sh)" >&2
    cat "$work/server.log" >&2
    exit 1
  fi
  sleep 0.05
  tries=$((tries + 1))
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
"$@"
