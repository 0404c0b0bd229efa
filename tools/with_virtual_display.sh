#!/usr/bin/env bash
# A virtual X display of its own, for what needs a display but must neither
# need nor touch the desktop's: the Windows build's window tests under Wine,
# the icon maker's capture and the frame-cost measurement. Xvfb picks a free
# display number itself (-displayfd), so any number of these run at once.
#
# Run, it starts a display, runs the command on it and ends the display with
# it; the command's exit status is its own:
#   tools/with_virtual_display.sh [--screen WxH] COMMAND [ARGUMENT...]
#
# Sourced by a bash script, it gives the script the two halves:
#   start_virtual_display WxH [DEPTH]
#                               starts a display of that size (and depth, 24
#                               unless given), exports DISPLAY naming it and
#                               sets VIRTUAL_DISPLAY_PID to the server's
#                               process id
#   stop_virtual_display        ends it again (harmless when none is running)
#
# (The end-to-end tests start theirs in C++, tests/harness/virtual_screen.cpp:
# each test holds its server as an object, connected to it, and ends it by its
# process id, which a script in between would hide.)

VIRTUAL_DISPLAY_PID=
virtual_display_dir=

start_virtual_display() {
    virtual_display_dir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 "${1}x${2:-24}" -nolisten tcp \
        3>"$virtual_display_dir/display" 2>"$virtual_display_dir/xvfb.log" &
    VIRTUAL_DISPLAY_PID=$!
    local tries=0
    while [ ! -s "$virtual_display_dir/display" ]; do
        # A loaded machine may take a while; a server that died will not come.
        if ! kill -0 "$VIRTUAL_DISPLAY_PID" 2>/dev/null || [ "$tries" -ge 300 ]; then
            echo "with_virtual_display: Xvfb did not start:" >&2
            cat "$virtual_display_dir/xvfb.log" >&2
            stop_virtual_display
            return 1
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
    DISPLAY=":$(head -n 1 "$virtual_display_dir/display")"
    export DISPLAY
}

stop_virtual_display() {
    if [ -n "$VIRTUAL_DISPLAY_PID" ]; then
        kill "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
        wait "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
        VIRTUAL_DISPLAY_PID=
    fi
    if [ -n "$virtual_display_dir" ]; then
        rm -rf "$virtual_display_dir"
        virtual_display_dir=
    fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -eu
    screen=1024x768
    if [ "${1:-}" = --screen ]; then
        screen=$2
        shift 2
    fi
    trap stop_virtual_display EXIT
    start_virtual_display "$screen"
    "$@"
fi
