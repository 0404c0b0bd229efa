#!/bin/sh
# Runs a command on a virtual X display of its own, which ends with it. Under
# Wine a window needs an X display, and a test must neither need nor touch
# the desktop's.
#   run_on_virtual_display.sh COMMAND [ARGUMENT...]
set -eu
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$dir"' EXIT
tries=0
while [ ! -s "$dir/display" ]; do
    if ! kill -0 $xvfb 2>/dev/null || [ $tries -ge 100 ]; then
        echo "run_on_virtual_display: Xvfb did not start" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
    tries=$((tries + 1))
done
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
