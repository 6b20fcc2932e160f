#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it. Arguments go to the game (./play.sh --help).
# Without a display, and without arguments, the bot plays headless for ten minutes of game time,
# prints its progress once a game minute and its summary at the end, and leaves its report in
# build/default/autoplay-report.json.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh default
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "play.sh: no display, so the bot plays headless (Ctrl+C stops it)"
    exec ./build/default/app/motel --headless --autoplay --seconds 600 --report build/default/autoplay-report.json
fi
exec ./build/default/app/motel "$@"
