#!/bin/sh
# focus_window.sh WINDOW [SECONDS]: gives the X window (an id as xdotool takes
# it, decimal or 0x hex) the keyboard and ends once the X server has it there:
# status 0, or 1 when it did not come within SECONDS (60). A window manager
# may hand the focus on to a window that has just come up, or take its time
# on a loaded machine: the focus is asked for again every two seconds, from
# the second ask on also through the window manager (which shows a window it
# keeps hidden, where the X server refuses it the focus), and each xdotool
# call is bounded (its own "windowfocus --sync" waits without end).
window=$(($1))
seconds=${2:-60}
end=$(($(date +%s) + seconds))
asked=0
while :; do
  now=$(date +%s)
  if [ "$now" -ge "$asked" ]; then
    [ "$asked" -gt 0 ] && timeout 30 xdotool windowactivate "$window" >/dev/null 2>&1
    timeout 30 xdotool windowfocus "$window" >/dev/null 2>&1
    asked=$((now + 2))
  fi
  [ "$(timeout 30 xdotool getwindowfocus 2>/dev/null)" = "$window" ] && exit 0
  [ "$now" -ge "$end" ] && exit 1
  sleep 0.02
done
