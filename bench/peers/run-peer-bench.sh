#!/usr/bin/env bash
# Builds and runs the side-by-side benchmark against LSP Parametric Equalizer x32 Stereo and
# x42-eq (fil4) Stereo. The peers are Debian's LV2 packages; they are installed here when
# missing (apt-get, as root or through sudo), never by the test suite.
# Arguments go to the benchmark: --seconds N, --repeats N, --linear-phase, --list-parameters.
set -euo pipefail
cd "$(dirname "$0")/../.."

peers=(lsp-plugins-lv2 x42-plugins)
missing=()
for p in "${peers[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing the peer equalisers: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

scripts/install-deps.sh

build="${VORLEN_BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLEN_BENCHMARKS=ON
cmake --build "$build" -j"$(nproc)" --target vorlen_peer_bench
exec "$build/bench/peers/vorlen_peer_bench" "$@"
