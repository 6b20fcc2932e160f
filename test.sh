#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test twice: in the optimised build, then in the
# debug build under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh default debug
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset default -j "$jobs"
ctest --preset debug -j "$jobs"
echo "test: all tests passed"
