#!/usr/bin/env bash
# Builds and runs the project's FFT benchmark beside the same transforms through FFTW. FFTW is
# Debian's libfftw3-dev, installed here when missing, never by the test suite.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/install-deps.sh libfftw3-dev

build="${VORLEN_BUILD_DIR:-build-dsp}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLEN_DSP_ONLY=ON -DVORLEN_BENCHMARKS=ON
cmake --build "$build" -j"$(nproc)" --target fft_bench fftw_comparison_bench
"$build/bench/fft/fft_bench" --benchmark_filter='<double>' "$@"
"$build/bench/fft/fftw_comparison_bench" "$@"
