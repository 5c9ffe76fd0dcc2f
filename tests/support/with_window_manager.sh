#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing it, as on a
# user's desktop: GTK lays windows out differently without a window manager.
set -uo pipefail
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null; wait $manager 2>/dev/null' EXIT
# The wait ends as soon as openbox has taken the screen (60 s at most).
for _ in $(seq 1 3000); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 $manager 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
  sleep 0.02
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }
"$@"
