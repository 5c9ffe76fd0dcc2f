#!/bin/sh
# `xdotool search` with these arguments: the ids of the windows found, one a
# line, and xdotool's status. xdotool ends on an X error, with part of its
# answer, when a window it looks at goes away meanwhile (a box closing, the
# splash): then it is asked again, for 10 s at most.
tries=0
while :; do
  out=$(xdotool search "$@" 2>&1)
  status=$?
  case $out in
    *"X Error"*)
      tries=$((tries + 1))
      if [ "$tries" -lt 40 ]; then
        sleep 0.25
        continue
      fi
      ;;
  esac
  printf '%s\n' "$out" | grep -E '^[0-9]+$'
  exit "$status"
done
