#!/bin/bash
# Runs the game window on the current X display with the click scene, clicks its button with
# xdotool, then asks the window to close (SIGTERM reaches SDL as a quit) so that it writes its
# last frame. Usage: window_click.sh <data folder> <screenshot.png> <work folder> <seachase...>
# (the game's program with whatever runs it first, such as an emulator). WINDOW_CLICK_SLOWDOWN
# stretches every wait by that factor, for a window whose frames come slowly (under an emulator).
set -u
slowdown=${WINDOW_CLICK_SLOWDOWN:-1}
pause() { sleep "$(awk -v s="$1" -v f="$slowdown" 'BEGIN { print s * f }')"; }
data=$1 shot=$2 work=$3
shift 3
# Under the sanitizers, SDL's D-Bus link and the GL driver keep allocations until exit; they are not
# the window's to free, so leak reports are off for this process only.
LSAN_OPTIONS="${LSAN_OPTIONS:-}:detect_leaks=0" "$@" --assets "$data" --width 400 --height 240 --screenshot "$shot" --data-dir "$work" \
    > "$work/window.log" 2>&1 &
pid=$!
wid=$(timeout $((30 * slowdown)) xdotool search --sync --onlyvisible --name "Sea Chase" | head -n 1)
if [ -z "$wid" ]; then
    echo "the window never showed" >&2
    kill -TERM "$pid" 2> /dev/null
    wait "$pid"
    exit 3
fi
pause 1
# The button spans x 100..300 and, from the top, y 140..200 of the 400 x 240 window.
xdotool mousemove --window "$wid" 200 170
pause 0.3
xdotool mousedown 1
pause 0.2
xdotool mouseup 1
pause 1
kill -TERM "$pid"
wait "$pid"
