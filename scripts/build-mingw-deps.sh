#!/usr/bin/env bash
# Builds the libraries the Windows build links and Debian ships no Windows build of (libpng,
# libjpeg-turbo, FFTW 3 in double and float, Highway, FLAC, GoogleTest) with Debian's mingw-w64, from
# Debian's own source packages (the releases the Linux build uses), as static libraries into a
# prefix kept per machine. The prefix's name is a hash of those versions, the compiler's and this
# script's, so a second run reuses it and a change of any rebuilds it. Prints the prefix's path
# as the last line of its output.
#
# The sources come from the machine's Debian mirror through a private apt setup (its own
# sources list with deb-src lines, its own lists and cache), so the system's apt state is not
# touched; a source package the mirror does not have stops the script with a message.
# VORLEN_MINGW_CACHE names the folder the prefixes live in (default ~/.cache/vorlen-mingw).
set -euo pipefail
cd "$(dirname "$0")/.."
project=$(pwd)

scripts/install-deps.sh g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    libz-mingw-w64-dev wine64 dpkg-dev xz-utils googletest >&2

host=x86_64-w64-mingw32
jobs=${VORLEN_JOBS:-$(nproc)}
cache=${VORLEN_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vorlen-mingw}

# The private apt setup: the machine's Debian entries as deb-src entries, with lists and a cache
# of its own, kept beside the prefixes.
apt="$cache/apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -f "$f" ]; then sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' "$f"; fi
done > "$apt/sources.list.d/debian-src.list"
for f in /etc/apt/sources.list.d/*.sources; do
    # Paragraphs whose URIs are Debian's, with their type changed to deb-src.
    if [ -f "$f" ]; then
        awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    fi
done > "$apt/sources.list.d/debian-src.sources"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1")
if ! apt-get "${apt_opts[@]}" update -qq >&2; then
    if ls "$apt/lists/"*Sources* >/dev/null 2>&1; then
        echo "build-mingw-deps: the mirror's source lists cannot be read now; using those read before" >&2
    else
        echo "build-mingw-deps: cannot read the source package lists of this machine's Debian mirror" >&2
        exit 1
    fi
fi

# The newest version of each source package the mirror has (the Linux build's libraries are
# the same upstream releases, with at most newer Debian fixes).
packages=(libpng1.6 libjpeg-turbo fftw3 highway flac)
versions=()
for package in "${packages[@]}"; do
    version=""
    for candidate in $(apt-cache "${apt_opts[@]}" showsrc --only-source "$package" 2>/dev/null \
        | sed -n 's/^Version: //p'); do
        if [ -z "$version" ] || dpkg --compare-versions "$candidate" gt "$version"; then
            version=$candidate
        fi
    done
    if [ -z "$version" ]; then
        echo "build-mingw-deps: Debian's source package $package cannot be had from this machine's mirror" >&2
        exit 1
    fi
    versions+=("$version")
done

installed_version() { dpkg-query -W -f='${Version}' "$1"; }
key="compiler=$(installed_version g++-mingw-w64-x86-64-posix) mingw=$(installed_version mingw-w64-x86-64-dev)"
key+=" zlib=$(installed_version libz-mingw-w64-dev) googletest=$(installed_version googletest)"
for i in "${!packages[@]}"; do
    key+=" ${packages[$i]}=${versions[$i]}"
done
key+=" script=$(sha256sum "$0" | cut -c1-16) toolchain=$(sha256sum cmake/mingw-w64-x86_64.cmake | cut -c1-16)"
prefix="$cache/prefix-$(printf '%s' "$key" | sha256sum | cut -c1-16)"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "Building the Windows libraries into $prefix ($key)" >&2
work="$cache/work-$$"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
trap 'rm -rf "$work"' EXIT

cd "$work"
for i in "${!packages[@]}"; do
    if ! apt-get "${apt_opts[@]}" source -qq --only-source "${packages[$i]}=${versions[$i]}" \
        >"$work/source.log" 2>&1; then
        cat "$work/source.log" >&2
        echo "build-mingw-deps: Debian's source package ${packages[$i]} ${versions[$i]} cannot be had from this machine's mirror" >&2
        exit 1
    fi
done
source_dir() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

toolchain="$project/cmake/mingw-w64-x86_64.cmake"
cmake_build() {
    local src=$1 build=$2
    shift 2
    cmake -S "$src" -B "$build" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DVORLEN_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; exit 1; }
    cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; exit 1; }
    cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; exit 1; }
}
autotools_build() {
    local src=$1 build=$2
    shift 2
    mkdir -p "$build"
    (cd "$build" && "$src/configure" --host=$host --prefix="$prefix" --disable-shared --enable-static "$@" \
        CC=$host-gcc-posix >"$build.log" 2>&1 && make -j"$jobs" >>"$build.log" 2>&1 \
        && make install >>"$build.log" 2>&1) || { tail -n 40 "$build.log" >&2; exit 1; }
}

# Highway's build runs a program it made, which runs under Wine in a prefix of its own.
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all

echo "  libpng" >&2
autotools_build "$(source_dir libpng1.6)" "$work/build-png"

echo "  libjpeg-turbo" >&2
jpeg_src=$(source_dir libjpeg-turbo)
cmake_build "$jpeg_src" "$work/build-jpeg" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
# The framework's JPEG reader includes libjpeg's internal header as well.
cp "$jpeg_src/jpegint.h" "$prefix/include/"

echo "  highway" >&2
cmake_build "$(source_dir highway)" "$work/build-hwy" -DHWY_ENABLE_TESTS=OFF -DHWY_ENABLE_EXAMPLES=OFF \
    -DHWY_ENABLE_CONTRIB=OFF -DHWY_ENABLE_INSTALL=ON

echo "  flac" >&2
cmake_build "$(source_dir flac)" "$work/build-flac" -DWITH_STACK_PROTECTOR=OFF -DWITH_OGG=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF
# A static libFLAC's users on Windows say so, or its header declares every function imported.
sed -i 's/^Cflags: .*/& -DFLAC__NO_DLL/' "$prefix/lib/pkgconfig/flac.pc"

echo "  googletest" >&2
cmake_build /usr/src/googletest "$work/build-gtest" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

# FFTW's SIMD kernels want more alignment than Windows' malloc gives: its own allocator aligns.
echo "  fftw3 (double, float)" >&2
fftw_src=$(source_dir fftw3)
fftw_opts=(--disable-fortran --disable-doc --with-our-malloc --enable-sse2 --enable-avx --enable-avx2)
autotools_build "$fftw_src" "$work/build-fftw" "${fftw_opts[@]}" &
double_build=$!
autotools_build "$fftw_src" "$work/build-fftwf" "${fftw_opts[@]}" --enable-float
wait "$double_build"

# Each library's Debian copyright file (its licence texts), for the Windows zip.
mkdir -p "$prefix/share/licences"
for package in "${packages[@]}"; do
    cp "$(source_dir "$package")/debian/copyright" "$prefix/share/licences/$package"
done
cp /usr/share/doc/googletest/copyright "$prefix/share/licences/googletest"

touch "$prefix/.complete"
echo "$prefix"
