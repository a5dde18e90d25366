#!/usr/bin/env bash
# Renders the demo signal through 40 set-ups (every mode with ten bands of each shape over every
# slope and placement, presets, dynamics in each mode, the output stage, auto gain, bypass, odd
# and large host blocks, every Linear Phase resolution) with two builds of vorlen-render, and
# prints how far each pair of outputs lies apart: "identical" when the files are the same byte
# for byte, else the largest difference of a sample in units of full scale.
#
#   bench/renders/compare-renders.sh OLD NEW [--keep DIR]
#
# OLD and NEW are each a vorlen-render executable or a git revision; a revision's vorlen-render
# is built in a scratch worktree beside this one (the compiler cache makes that quick). The
# renders go to a scratch folder, or to DIR/old and DIR/new with --keep. Exits 1 when a pair
# differs by more than 1e-9 of full scale.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [[ $# -lt 2 ]]; then
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
old="$1" new="$2"
shift 2
keep=""
if [[ "${1:-}" == "--keep" && -n "${2:-}" ]]; then
    keep="$2"
fi

scratch="$(mktemp -d)"
trap 'for w in "$scratch"/tree-*; do [[ -d "$w" ]] && git worktree remove --force "$w"; done; rm -rf "$scratch"' EXIT

# A vorlen-render executable for an argument: the file itself, or one built from a revision.
renderer() {
    local what="$1" name="$2"
    if [[ -x "$what" && ! -d "$what" ]]; then
        realpath "$what"
        return
    fi
    local tree="$scratch/tree-$name"
    git worktree add --detach "$tree" "$what" >&2
    cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=Release -DVORLEN_BENCHMARKS=OFF >&2
    cmake --build "$tree/build" -j4 --target vorlen-render >&2
    echo "$tree/build/tools/render/vorlen-render"
}

# name | block | settings
ten() { # ten bands of one shape, slopes 0..9, placements in turn, frequencies 60 Hz upwards
    local shape="$1" out=""
    for b in $(seq 1 10); do
        local f gain
        f=$(awk -v b="$b" 'BEGIN { printf "%.1f", 60 * 1.8 ^ (b - 1) }')
        gain=$(( b % 2 == 0 ? -6 : 5 ))
        out+=" b${b}_used=1 b${b}_shape=\"$shape\" b${b}_slope=$((b - 1)) b${b}_place=$(((b - 1) % 5)) b${b}_freq=$f b${b}_gain=$gain b${b}_q=$(( b % 3 + 1 ))"
    done
    echo "$out"
}
dynamicBells() { # six dynamic bells, one with auto threshold, one on the side
    local out=""
    for b in $(seq 1 6); do
        out+=" b${b}_used=1 b${b}_dyn=1 b${b}_freq=$(( 80 * 3 ** (b - 1) / 2 ** (b - 1) )) b${b}_gain=$(( b % 2 == 0 ? -4 : 3 ))"
        out+=" b${b}_range=$(( b % 2 == 0 ? -9 : 6 )) b${b}_thr=-$(( 20 + 4 * b )) b${b}_q=1.5"
    done
    echo "$out b3_auto=1 b5_place=Side attack=3 release=80"
}
twentyFourBells() {
    local out=""
    for b in $(seq 1 24); do
        out+=" b${b}_used=1 b${b}_gain=$(( b % 2 == 0 ? -3 : 3 )) b${b}_q=2"
    done
    echo "$out"
}

scenarios=()
for mode in "Zero Latency" "Natural Phase" "Linear Phase"; do
    for shape in "Bell" "Low Shelf" "Low Cut" "High Shelf" "High Cut" "Notch" "Band Pass" "Tilt Shelf" "Flat Tilt"; do
        scenarios+=("$mode, ten ${shape}s|512|mode=\"$mode\" $(ten "$shape")")
    done
done
scenarios+=(
    "preset Vocal - dynamic de-esser|512|-p \"Vocal - dynamic de-esser\""
    "preset Mid/Side - wider sides|512|-p \"Mid/Side - wider sides\""
    "preset Resonance tamer (spectral)|512|-p \"Resonance tamer (spectral)\""
    "Zero Latency dynamics|512|$(dynamicBells)"
    "Natural Phase dynamics|512|mode=\"Natural Phase\" $(dynamicBells)"
    "Linear Phase dynamics, Very High|512|mode=\"Linear Phase\" lpRes=\"Very High\" $(dynamicBells)"
    "output stage, Warm|512|$(ten Bell) character=Warm output=-4.5 pan=35 phase=1"
    "auto gain, gain scale, gain-Q|512|$(ten Bell) autoGain=1 gainScale=150 gainQ=1"
    "bypass|512|$(ten Bell) bypass=1"
    "Zero Latency dynamics, block 37|37|$(dynamicBells)"
    "Linear Phase Low, block 4096|4096|mode=\"Linear Phase\" lpRes=Low $(twentyFourBells)"
    "Linear Phase Medium, block 100|100|mode=\"Linear Phase\" lpRes=Medium $(twentyFourBells)"
    "Linear Phase Maximum, dynamics|512|mode=\"Linear Phase\" lpRes=Maximum $(dynamicBells) b7_used=1 b7_place=Mid b7_freq=300 b7_gain=4"
)

oldRender="$(renderer "$old" old)"
newRender="$(renderer "$new" new)"
outDir="${keep:-$scratch}"
mkdir -p "$outDir/old" "$outDir/new"

failed=0
index=0
for entry in "${scenarios[@]}"; do
    index=$((index + 1))
    IFS='|' read -r name block settings <<< "$entry"
    file="$(printf '%02d.wav' "$index")"
    for side in old new; do
        exe="$oldRender"
        [[ "$side" == new ]] && exe="$newRender"
        eval "\"$exe\" -b $block -o \"$outDir/$side/$file\" $settings" > /dev/null
    done
    if cmp -s "$outDir/old/$file" "$outDir/new/$file"; then
        result="identical"
    else
        result="$(python3 bench/renders/wav_difference.py "$outDir/old/$file" "$outDir/new/$file")" || failed=1
    fi
    printf '%2d  %-48s %s\n' "$index" "$name" "$result"
done
exit "$failed"
