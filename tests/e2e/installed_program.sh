#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The installed program, from `cmake --install` and from the .deb, finds its
# backdrop picture and runs; the desktop files validate.
# Usage: installed_program.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build="$1"

expect_backdrop() {
    # Without a picture the content area is pure black; every point of the
    # picture's dark gradient has some colour.
    local deadline=$((SECONDS + 5))
    while [ "$(pixel 220 300)" = "0 0 0" ]; do
        [ "$SECONDS" -ge "$deadline" ] && fail "$1: no backdrop picture (black at 220,300)"
        sleep 0.05
    done
}

check_tree() {
    local prefix="$1" label="$2"
    [ -L "$prefix/bin/padbinder" ] || fail "$label: bin/padbinder is not a link"
    [ -x "$prefix/libexec/padbinder/bin/padbinder" ] || fail "$label: the program is missing"
    [ -f "$prefix/libexec/padbinder/Resources/p.png" ] || fail "$label: Resources/p.png is missing"
    desktop-file-validate "$prefix/share/applications/io.github.padbinder.desktop" \
        || fail "$label: the desktop entry does not validate"
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.github.padbinder.metainfo.xml" >/dev/null \
        || fail "$label: the metainfo does not validate"
    [ -f "$prefix/share/icons/hicolor/256x256/apps/io.github.padbinder.png" ] || fail "$label: no icon"

    start_app "$prefix/bin/padbinder"
    expect_backdrop "$label"
    stop_app_with_keys ctrl+q
    echo "ok: $label"
}

start_display

cmake --install "$build" --prefix "$WORK/prefix" >/dev/null
check_tree "$WORK/prefix" "cmake --install"

(cd "$build" && cpack -G DEB -B "$WORK/deb" >/dev/null) || fail "cpack could not build the package"
deb="$(ls "$WORK"/deb/padbinder_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
[[ "$depends" == *libqt6widgets6* ]] || fail "the package does not declare Qt: $depends"
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-wayland* ]] || fail "the package does not recommend qt6-wayland"
dpkg-deb -x "$deb" "$WORK/unpacked"
check_tree "$WORK/unpacked/usr" "the .deb"
echo "2 passed, 0 failed"
