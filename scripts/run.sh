#!/usr/bin/env bash
# The main job: builds the plug-in in Release, installs the VST3 bundle into ~/.vst3 and the LV2
# bundle into ~/.lv2, shows that real hosts load them, then renders the built-in demo signal
# through a factory preset.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target VorlenEQ_VST3 VorlenEQ_LV2 VorlenEQ_Standalone vorlen-plugin-info vorlen-render

bundle="QuorvaTech Vorlen EQ.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/$bundle"
cp -r "build/source/VorlenEQ_artefacts/Release/VST3/$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/$bundle"

build/tools/plugin-info/vorlen-plugin-info "$HOME/.vst3/$bundle"

lv2bundle="QuorvaTech Vorlen EQ.lv2"
mkdir -p "$HOME/.lv2"
rm -rf "$HOME/.lv2/$lv2bundle"
cp -r "build/source/VorlenEQ_artefacts/Release/LV2/$lv2bundle" "$HOME/.lv2/"
echo
echo "Installed $HOME/.lv2/$lv2bundle"

build/tools/plugin-info/vorlen-plugin-info "$HOME/.lv2/$lv2bundle"

# What an LV2 host sees of it, by lilv (the library Ardour, Carla and Qtractor load LV2 with).
lv2uri=$(sed -n 's/^<\(https:[^>]*\)>$/\1/p' "$HOME/.lv2/$lv2bundle/manifest.ttl" | head -n 1)
echo
lv2info "$lv2uri"

echo
build/tools/render/vorlen-render -p "Vocal - presence and air" -o build/vorlen-demo.wav
