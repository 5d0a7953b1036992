#!/bin/sh
# Runs a command (a Windows test program under Wine) on a virtual X display
# of its own with a window manager, as a user's desktop would be, and ends
# both afterwards.  The display is the first free one from 300 to 399.
#   run_on_virtual_display.sh COMMAND...
set -u
display=""
for n in $(seq 300 399); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  tries=0
  while [ ! -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb" 2>/dev/null && [ "$tries" -lt 100 ]; do
    sleep 0.05; tries=$((tries + 1))
  done
  if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb" 2>/dev/null; then display=":$n"; break; fi
  kill "$xvfb" 2>/dev/null  # taken meanwhile by another run
done
if [ -z "$display" ]; then echo "no free virtual display" >&2; exit 1; fi

export DISPLAY="$display"
wm=""
if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.3
fi
"$@"
status=$?
[ -n "$wm" ] && kill "$wm" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait 2>/dev/null
exit $status
