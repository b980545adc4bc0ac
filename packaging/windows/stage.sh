#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Lays out the Windows program as it ships and packs it: a zip to unpack
# and run, and a per-user installer.
#   stage.sh BUILD_DIR PREFIX VERSION
# BUILD_DIR holds the Windows build (bin/padbinder.exe, Resources/), PREFIX
# its Qt and SDL2 (packaging/windows/deps.sh). Writes, in BUILD_DIR:
#   padbinder-VERSION-windows-x86_64/          the folder the zip holds
#   padbinder-VERSION-windows-x86_64.zip
#   padbinder-VERSION-windows-x86_64-setup.exe
set -euo pipefail
build="$1" prefix="$2" version="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
name="padbinder-$version-windows-x86_64"
stage="$build/$name"
rm -rf "$stage" "$build/$name.zip" "$build/$name-setup.exe"
mkdir -p "$stage/bin/plugins/platforms" "$stage/bin/plugins/styles" "$stage/bin/translations" \
         "$stage/Resources" "$stage/licenses"

# The program, Qt as DLLs beside it (a user may replace them, as the LGPL
# asks), SDL2, which it loads for pads, and the compiler's run-time DLLs.
cp "$build/bin/padbinder.exe" "$stage/bin/"
for dll in Qt6Core Qt6Gui Qt6Widgets SDL2 libstdc++-6 libgcc_s_seh-1 libwinpthread-1 libssp-0; do
    cp "$prefix/bin/$dll.dll" "$stage/bin/"
done
cp "$prefix/plugins/platforms/qwindows.dll" "$stage/bin/plugins/platforms/"
cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/bin/plugins/styles/"
# Without the build's debugging sections, which are most of their size.
find "$stage/bin" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded
# Qt's own dialogs in the user's language: Debian's translations of the
# same Qt.
cp /usr/share/qt6/translations/qtbase_*.qm "$stage/bin/translations/"
printf '[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n' >"$stage/bin/qt.conf"
cp "$build/Resources/p.png" "$stage/Resources/"

# What each part is shipped under.
cp "$root/LICENSE" "$stage/licenses/padbinder.txt"
cp "$prefix/share/licenses/qt6-base.copyright" "$stage/licenses/qt6-base.txt"
cp "$prefix/share/licenses/libsdl2.copyright" "$stage/licenses/libsdl2.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/mingw-w64-winpthreads.txt"
cp "$here/README.txt" "$stage/README.txt"

# Files dated alike and listed in one order, so the zip depends on its
# contents alone.
find "$stage" -exec touch -h -d "@${SOURCE_DATE_EPOCH:-1767225600}" {} +
(cd "$build" && find "$name" -print | LC_ALL=C sort | zip -q -X -D "$name.zip" -@)

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DICON="$build/packaging/windows/padbinder.ico" \
         -DOUTFILE="$build/$name-setup.exe" "$here/installer.nsi" >/dev/null
echo "$build/$name.zip"
echo "$build/$name-setup.exe"
