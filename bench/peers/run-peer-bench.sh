#!/usr/bin/env bash
# Builds and runs the side-by-side benchmark against LSP Parametric Equalizer x32 Stereo and
# x42-eq (fil4) Stereo. The peers are Debian's LV2 packages; they are installed here when
# missing (apt-get, as root or through sudo), never by the test suite.
# Arguments go to the benchmark: --seconds N, --repeats N, --block N, --scenario NAME,
# --zero-latency-only, --linear-phase-only, --lp-resolution NAME (repeatable; every resolution unless
# given), --list-parameters, --vst3 BUNDLE, --lv2 BUNDLE.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/install-deps.sh lsp-plugins-lv2 x42-plugins

build="${VORLEN_BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLEN_BENCHMARKS=ON
cmake --build "$build" -j"$(nproc)" --target vorlen_peer_bench
exec "$build/bench/peers/vorlen_peer_bench" "$@"
