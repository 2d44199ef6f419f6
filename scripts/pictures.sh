#!/usr/bin/env bash
# Writes the six screen pictures again, as the reference-picture test's references
# (tests/platform/host/reference/) and as the README's pictures (docs/pictures/), from the
# dev build. Look at them before committing: the test then holds the screens to them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j6
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cmake -DHOST=build/dev/platform/desktop/inkfist_host -DOUT="$out" -P tests/platform/host/ScreenPictures.cmake
mkdir -p tests/platform/host/reference docs/pictures
for name in launch hub alert battle victory styles; do
  cp "$out/$name.png" "tests/platform/host/reference/$name.png"
  cp "$out/$name.png" "docs/pictures/$name.png"
done
echo "pictures: written to tests/platform/host/reference/ and docs/pictures/"
