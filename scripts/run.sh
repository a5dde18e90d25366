#!/usr/bin/env bash
# The main job: builds the plug-in in Release, installs the VST3 bundle into ~/.vst3, shows
# that a real host loads it, then renders the built-in demo signal through a factory preset.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target VorlenEQ_VST3 VorlenEQ_Standalone vorlen-plugin-info vorlen-render

bundle="QuorvaTech Vorlen EQ.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/$bundle"
cp -r "build/source/VorlenEQ_artefacts/Release/VST3/$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/$bundle"

build/tools/plugin-info/vorlen-plugin-info "$HOME/.vst3/$bundle"

echo
build/tools/render/vorlen-render -p "Vocal - presence and air" -o build/vorlen-demo.wav
