#!/usr/bin/env bash
# Builds and runs the project's FFT benchmark beside the same transforms straight through FFTW
# with measured plans, the reference the project's transforms are held to.
set -euo pipefail
cd "$(dirname "$0")/../.."

build="${VORLEN_BUILD_DIR:-build-dsp}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLEN_DSP_ONLY=ON -DVORLEN_BENCHMARKS=ON
cmake --build "$build" -j"$(nproc)" --target fft_bench fftw_comparison_bench
"$build/bench/fft/fft_bench" "$@"
"$build/bench/fft/fftw_comparison_bench" "$@"
