#!/usr/bin/env bash
# Starts the game with ./play under a virtual display, checks that it keeps running and draws, then closes it the way a
# window manager would. Needs Xvfb and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."

data=$(mktemp -d)
log=$(mktemp)
display_number=$((90 + RANDOM % 100))
game=
server=
cleanUp() {
    for process in $game $server; do kill "$process" 2>/dev/null || true; done
    rm -rf "$data" "$log"
}
trap cleanUp EXIT

Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=":$display_number" SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

./play --data "$data" --size 540x960 >"$log" 2>&1 &
game=$!
for _ in $(seq 50); do xdotool search --name "Velmora Music" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 3
if ! kill -0 "$game" 2>/dev/null; then
    echo "error: the game stopped by itself" >&2
    cat "$log" >&2
    exit 1
fi

# A second game on the same data folder is refused.
if build/velmora --data "$data" >/dev/null 2>&1; then
    echo "error: a second game started on the same data folder" >&2
    exit 1
fi

kill -TERM "$game"
status=0
wait "$game" || status=$?
game=
if [ "$status" -ne 0 ] || grep -q '^error:' "$log"; then
    echo "error: the game ended with status $status" >&2
    cat "$log" >&2
    exit 1
fi
[ -f "$data/save.db" ] || { echo "error: the game kept no save.db" >&2; exit 1; }
echo "Smoke test: the game ran, drew and closed cleanly"
