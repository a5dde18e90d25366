#!/usr/bin/env bash
# Builds the plug-in for 64-bit Windows with Debian's mingw-w64 in build-windows/: the VST3 bundle,
# the standalone app and, with the licence texts, the zip a Windows user unpacks into
# C:\Program Files\Common Files\VST3. Prints where they are. VORLEN_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh zip
prefix=$(scripts/build-mingw-deps.sh | tail -n 1)

build=build-windows
# The build reaches the prefix through a link of its own: the prefix is named after the
# libraries' versions, and the build's compile lines (and so its compiler cache hits) stay the
# same when it changes.
mkdir -p "$build"
ln -sfn "$prefix" "$build/mingw-prefix"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DVORLEN_MINGW_PREFIX="$PWD/$build/mingw-prefix" -DCMAKE_BUILD_TYPE=Release -DVORLEN_BENCHMARKS=OFF
cmake --build "$build" -j"${VORLEN_JOBS:-$(nproc)}" --target VorlenEQ_VST3 VorlenEQ_Standalone

product="QuorvaTech Vorlen EQ"
artefacts="$build/source/VorlenEQ_artefacts/Release"
version=$(sed -n 's/^project(VorlenEQ VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip="$build/QuorvaTech-Vorlen-EQ-$version-windows-x64.zip"

# The zip: the bundle at its top, the app and the licences beside it.
package="$build/package"
rm -rf "$package" "$zip"
mkdir -p "$package/Licences"
cp -r "$artefacts/VST3/$product.vst3" "$package/"
cp "$artefacts/Standalone/$product.exe" "$package/"
cp README.md "$package/README.md"
licences="$package/Licences"
cp /usr/share/common-licenses/GPL-3 "$licences/GPL-3.0 (the plug-in, JUCE).txt"
cp /usr/share/common-licenses/GPL-2 "$licences/GPL-2.0 (FFTW).txt"
cp /usr/share/common-licenses/Apache-2.0 "$licences/Apache-2.0 (Highway).txt"
cp /usr/share/doc/juce-modules-source/copyright "$licences/JUCE copyright.txt"
cp resources/fonts/OFL-*.txt "$licences/"
for f in "$prefix"/share/licences/*; do
    # GoogleTest is linked only into the tests.
    [ "$(basename "$f")" = googletest ] || cp "$f" "$licences/$(basename "$f") copyright.txt"
done
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$licences/zlib copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licences/mingw-w64 runtime copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/GCC runtime copyright.txt"
(cd "$package" && zip -q -r -X "../$(basename "$zip")" .)

echo "VST3 bundle:    $artefacts/VST3/$product.vst3"
echo "Standalone app: $artefacts/Standalone/$product.exe"
echo "Zip:            $zip"
