#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need, when any are missing,
# plus any packages named as arguments. Runs apt-get as root, or through sudo for a normal user.
set -euo pipefail

packages=(
    build-essential
    cmake
    ccache
    patch
    pkg-config
    juce-modules-source
    libasound2-dev
    libfreetype-dev
    libfontconfig1-dev
    libx11-dev
    libxcomposite-dev
    libxcursor-dev
    libxext-dev
    libxinerama-dev
    libxrandr-dev
    libxrender-dev
    libpng-dev
    libjpeg-dev
    zlib1g-dev
    libflac-dev
    libgtest-dev
    libbenchmark-dev
    libhwy-dev
    libfftw3-dev
    xvfb
    xauth
    lilv-utils
    lv2-dev
    sordi
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
