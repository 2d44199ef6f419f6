#!/usr/bin/env bash
# Sets up, builds and runs every test for one preset (default: dev).
set -euo pipefail
preset="${1:-dev}"
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
