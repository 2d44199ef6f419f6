#!/usr/bin/env bash
# Sets up, builds and runs the desktop host: the game, headless, at 1/60 s frames.
# Extra arguments go to the host (see `build/dev/platform/desktop/inkfist_host --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
exec build/dev/platform/desktop/inkfist_host "$@"
