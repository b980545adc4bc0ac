#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Builds Qt (Core, Gui, Widgets, Test; shared DLLs) and SDL2 for 64-bit
# Windows from Debian's own source packages, into a prefix outside the
# clone, and prints the prefix. A prefix is kept and reused as long as what
# made it is unchanged: this script, the toolchain file, the compiler and
# the source packages' versions (all in the prefix's name).
#   packaging/windows/deps.sh [CACHE_DIR]   (default /var/cache/padbinder/windows)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${1:-${PADBINDER_WINDOWS_CACHE:-/var/cache/padbinder/windows}}"

# The versions of Debian 12 that the Linux build uses: Debian's host tools
# (moc, rcc, uic) build Qt for Windows, so the two must be the same Qt.
QT_SOURCE=qt6-base=6.4.2+dfsg-10
SDL_SOURCE=libsdl2=2.26.5+dfsg-1
CXX=x86_64-w64-mingw32-g++-posix

key="$( { cat "$here/deps.sh" "$here/mingw-w64.cmake"; "$CXX" --version; echo "$QT_SOURCE $SDL_SOURCE"; } \
        | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

jobs="$(nproc)"
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
log="$work/build.log"
trap 'echo "Building the Windows libraries failed; the last of $log:" >&2; tail -n 40 "$log" >&2' ERR

# Debian's source packages, through apt with a configuration of its own:
# a deb-src line for the machine's own Debian release; apt checks every
# file against the archive's signed index before it is unpacked.
{
    mirror="http://deb.debian.org/debian"
    suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    echo "deb-src $mirror $suite main" > "$work/apt/sources.list"
    apt=(-o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts=/dev/null
         -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -o APT::Sandbox::User=root)
    apt-get "${apt[@]}" update -qq
    (cd "$work/src" && apt-get "${apt[@]}" source --download-only "$QT_SOURCE" "$SDL_SOURCE")
    # Unpacked with Debian's patches (the security fixes among them).
    (cd "$work/src" && dpkg-source --no-check -x qt6-base_*.dsc qtbase && dpkg-source --no-check -x libsdl2_*.dsc sdl2)
} >"$log" 2>&1

export PADBINDER_WINDOWS_PREFIX="$prefix"
common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix")

# SDL2 as a DLL, as the program loads it at run time; its Windows pad
# backends (DirectInput, XInput, HIDAPI, RawInput) and its virtual pads.
{
    cmake -S "$work/src/sdl2" -B "$work/build-sdl2" "${common[@]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF \
          -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
    cmake --build "$work/build-sdl2" --parallel "$jobs"
    cmake --install "$work/build-sdl2"
} >>"$log" 2>&1

# Qt's base as DLLs (the LGPL lets a user replace them), with Debian's own
# moc, rcc and uic as the host tools. Only what the program and its tests
# use; the third-party libraries Qt carries, built in (Windows has none
# of them). Debian's source leaves out the Wintab headers (not free
# enough), so tablet events are off: the program takes no pen input.
{
    cmake -S "$work/src/qtbase" -B "$work/build-qt" "${common[@]}" \
          -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
          -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
          -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
          -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
          -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
          -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF \
          -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
          -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    cmake --build "$work/build-qt" --parallel "$jobs"
    cmake --install "$work/build-qt"
} >>"$log" 2>&1

# The compiler's own DLLs the program and Qt need beside them.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll; do
    cp "$("$CXX" -print-file-name="$dll")" "$prefix/bin/"
done
# Debian's word on what each is and may be shipped under, for the
# program's own packages to carry.
mkdir -p "$prefix/share/licenses"
cp "$work/src/qtbase/debian/copyright" "$prefix/share/licenses/qt6-base.copyright"
cp "$work/src/sdl2/debian/copyright" "$prefix/share/licenses/libsdl2.copyright"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
