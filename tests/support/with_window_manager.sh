#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing it, as on a
# user's desktop: GTK lays windows out differently without a window manager.
# openbox gets a home of its own in the temporary folder (it keeps a log in
# its cache folder), removed at the end.
set -uo pipefail
home=$(mktemp -d "${TMPDIR:-/tmp}/openbox-XXXXXX") || exit 1
HOME=$home XDG_CACHE_HOME=$home XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home XDG_STATE_HOME=$home \
  openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null; wait $manager 2>/dev/null; rm -rf "$home"' EXIT
# The wait ends as soon as openbox has taken the screen (60 s at most).
for _ in $(seq 1 3000); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 $manager 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
  sleep 0.02
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }
"$@"
