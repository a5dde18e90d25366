#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (and AddressSanitizer and UBSan) and runs each
# for the given number of seconds (default 600), all at once, one process each. New inputs that
# reach new code go into build-fuzz/corpus/<target>, starting from the seeds in tests/fuzz/corpus;
# a crash or a broken property leaves its input in build-fuzz/findings/<target> and stops that
# target. Copy an input worth keeping into tests/fuzz/corpus/<target>: the test suite replays
# every file there.
#   scripts/fuzz.sh [seconds] [target...]     targets: eqFile hostState presetFile
# VORLEN_BUILD_JOBS bounds the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(eqFile hostState presetFile)

scripts/install-deps.sh clang libclang-rt-14-dev

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVORLEN_SANITIZE=ON -DVORLEN_FUZZ=ON -DVORLEN_BENCHMARKS=OFF -DVORLEN_UNITY_TESTS=OFF
cmake --build build-fuzz -j"${VORLEN_BUILD_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

corpus_of() {
    case "$1" in
        eqFile) echo eq_file ;;
        hostState) echo host_state ;;
        presetFile) echo preset_file ;;
    esac
}
dictionary_of() {
    case "$1" in
        eqFile) echo tests/fuzz/eq_file.dict ;;
        *) echo tests/fuzz/xml.dict ;;
    esac
}

pids=()
for target in "${targets[@]}"; do
    name=$(corpus_of "$target")
    mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name"
    # Inputs up to 64 kB (the size limits are tested by the suite); a run over 10 s counts as a hang.
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        "build-fuzz/tests/fuzz/fuzz_$target" "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" \
        -dict="$(dictionary_of "$target")" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name/" \
        > "build-fuzz/$target.log" 2>&1 &
    pids+=($!)
    echo "fuzz_$target: running for $seconds s, log in build-fuzz/$target.log"
done

status=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "fuzz_${targets[$i]}: stopped on a finding, see build-fuzz/${targets[$i]}.log and build-fuzz/findings"
        status=1
    fi
    grep -E "^stat::number_of_executed_units|^#[0-9]+ +DONE" "build-fuzz/${targets[$i]}.log" | sed "s/^/fuzz_${targets[$i]}: /" || true
done
exit $status
