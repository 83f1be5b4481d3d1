#!/bin/sh
# Runs a test program that needs a display: under the display it is given, or under
# a private Xvfb (xvfb-run -a) when there is none.
if [ -n "$DISPLAY" ] || [ "$QT_QPA_PLATFORM" = offscreen ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
