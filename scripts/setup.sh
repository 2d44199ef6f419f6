#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for the build; does nothing when all is there.
set -euo pipefail

packages=(cmake ninja-build g++ zlib1g-dev libjsoncpp-dev libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libpugixml-dev libcairo2-dev libstb-dev libsdl2-dev libsimdjson-dev pkg-config
          libfreetype-dev fonts-dejavu-core fonts-wqy-microhei xvfb xdotool imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
