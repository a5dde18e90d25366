#!/usr/bin/env bash
# Builds and runs the whole test suite: a Release build with its tests and the public VST3
# validators, then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# then the tests where threads meet built with ThreadSanitizer, then the Windows build's tests
# and validators under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
# A test that hangs fails after five minutes instead of holding the run; the slowest case takes
# about a minute under the sanitizers on a 2-core machine.
timeout=300

# Each stage's time, printed as it ends, and all of them at the end.
stage_start=$SECONDS
stage_times=""
stage_done() {
    local line
    line=$(printf '%-34s %4d s' "$1" $((SECONDS - stage_start)))
    echo "== $line"
    stage_times+="$line"$'\n'
    stage_start=$SECONDS
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORLEN_BENCHMARKS=ON
cmake --build build -j"$jobs"
stage_done "Release build"
ctest --test-dir build -j"$jobs" --timeout "$timeout" --output-on-failure
stage_done "Release tests"

# Steinberg's VST3 validator and pluginval on the built module, where this setup provides them.
validators=../shared/tools/validators/validate-vst3
if [ -x "$validators" ]; then
    "$validators" "build/source/VorlenEQ_artefacts/Release/VST3/QuorvaTech Vorlen EQ.vst3"
else
    echo "VST3 validators skipped: $validators not found"
fi
stage_done "VST3 validators"

# Only what ctest runs (and the module it loads): no app, tool or benchmark is built here.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Release -DVORLEN_SANITIZE=ON -DVORLEN_BENCHMARKS=OFF
cmake --build build-sanitize -j"$jobs" --target vorlen_tests
stage_done "ASan/UBSan build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize -j"$jobs" --timeout "$timeout" --output-on-failure
stage_done "ASan/UBSan tests"

# ThreadSanitizer where threads meet: the Linear Phase tests (the kernel design thread and the
# audio thread) and the analyzer's sample ring in the DSP-only build, which takes seconds; the
# many-instances stress test (timers, audio threads and the instance registry) and the state
# saved and restored by a host thread while the editor writes view settings need the plug-in
# code, so a second build makes just those targets.
cmake -S . -B build-tsan-dsp -DCMAKE_BUILD_TYPE=Release -DVORLEN_DSP_ONLY=ON -DVORLEN_TSAN=ON -DVORLEN_BENCHMARKS=OFF
cmake --build build-tsan-dsp -j"$jobs" --target linear_phase_tests analyzer_tests
stage_done "TSan DSP build"
TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build-tsan-dsp -j"$jobs" --timeout "$timeout" --output-on-failure -R '^(LinearPhase|KernelSlots|SequencedRecord|SampleFifo)'
stage_done "TSan DSP tests"

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Release -DVORLEN_TSAN=ON -DVORLEN_BENCHMARKS=OFF
cmake --build build-tsan -j"$jobs" --target instances_stress_tests state_threads_tests
stage_done "TSan build"
TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build-tsan -j"$jobs" --timeout "$timeout" --output-on-failure --no-tests=error -R '^(ManyInstances|StateThreads)\.'
stage_done "TSan tests"

# The Windows build under Wine: the DSP, processor and tool tests and the tests that load the
# built VST3 module, cross-built for Windows, with the module's import table checked, in a
# Wine prefix of the build's own (build-windows/wine), whose server this script starts and stops.
VORLEN_JOBS=$jobs scripts/build-windows.sh
cmake --build build-windows -j"$jobs" --target vorlen_tests
stage_done "Windows build"
scripts/wine-prefix.sh start build-windows/wine
trap 'scripts/wine-prefix.sh stop build-windows/wine' EXIT
# One Wine server serves every Windows process, so more than four test processes at once gain
# little and hold back each one's message loop, which the hosting tests wait on.
windows_jobs=$(( jobs < 4 ? jobs : 4 ))
# Each exception has its reason in the README ("Windows").
# The editor test needs windows, which the null driver has none of: it runs below, on a virtual
# display.
windows_exceptions='^(UserPresets\.FolderIsInTheDocumentsFolderAndCreatedOnDemand|RenderCommand\.NeverOverwritesTheInput|Vst3EditorWindows\..*)$'
WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all \
    ctest --test-dir build-windows -j"$windows_jobs" --timeout "$timeout" --output-on-failure --no-tests=error \
        -E "$windows_exceptions"
# The Linux build's tests that run the Windows build's test binary under Wine: the same audio in
# every mode, and projects saved by either build loaded by the other.
VORLEN_WINDOWS_HOST_TESTS="$PWD/build-windows/tests/plugin/plugin_host_tests.exe" \
WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all \
    ctest --test-dir build --timeout "$timeout" --output-on-failure --no-tests=error -R '^Vst3WindowsBuild\.'
scripts/wine-prefix.sh stop build-windows/wine
trap - EXIT
# The Windows module's editor opened, resized and closed by a host while audio runs, under Wine's
# X11 driver on a virtual display, in a prefix of its own.
xvfb-run -a -s "-screen 0 1920x1200x24" bash -c '
    scripts/wine-prefix.sh start build-windows/wine-x11 x11
    trap "scripts/wine-prefix.sh stop build-windows/wine-x11" EXIT
    WINEPREFIX="$PWD/build-windows/wine-x11" WINEDEBUG=-all \
        ctest --test-dir build-windows --timeout '"$timeout"' --output-on-failure --no-tests=error -R "^Vst3EditorWindows\."'
stage_done "Windows tests under Wine"

# The same two validators' Windows builds on the Windows bundle, under Wine, where this setup
# provides them (each in a Wine prefix of its own).
windows_validators=../shared/tools/validators/windows/validate-vst3-windows
if [ -x "$windows_validators" ]; then
    env -u WINEPREFIX "$windows_validators" "build-windows/source/VorlenEQ_artefacts/Release/VST3/QuorvaTech Vorlen EQ.vst3"
else
    echo "Windows VST3 validators skipped: $windows_validators not found"
fi
stage_done "Windows VST3 validators"

echo
echo "Stage times:"
printf '%s' "$stage_times"
