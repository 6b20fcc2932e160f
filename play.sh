#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it. Arguments go to the game (./play.sh --help).
# Without a display the game says so and plays headless instead.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh default
exec ./build/default/app/motel "$@"
