#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The Linux bundle as a player meets it: made from the build, unpacked into
# a folder with spaces in its name, read-only, in bare Debian roots with no
# Qt, no fonts and no MIME database (debootstrap's minbase of bookworm and
# trixie), run there by an unprivileged user on this machine's Xvfb, with
# an LD_LIBRARY_PATH that holds an older C++ runtime, as Steam's can. The
# window shows, the bind file is saved by keyboard through the dialog, the
# program ends with status 0, and it mapped nothing from the root but
# glibc's own files, libudev and the C++ runtime. The player adds it to the
# menu and takes it out again; on a headless Weston, in German, its window
# and Qt's translations come from the bundle. In a root whose glibc is too
# old (bullseye's 2.31) the launcher says so in one line and ends with
# status 1. Every ELF file needs glibc 2.35 at most (the fallbacks aside),
# and none searches the current folder for its libraries.
# Usage: bare_roots.sh BUILD_DIR
#
# The roots are made once and kept outside the clone, in
# $PADBINDER_ROOTS (/var/cache/padbinder/roots): about 25 s each. Each run
# sees its root through an overlay in a mount namespace of its own, so
# nothing it writes stays.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
build="$(realpath "$1")"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root (debootstrap, chroot, mounts)"; exit 77; }
roots="${PADBINDER_ROOTS:-/var/cache/padbinder/roots}"

# The bundle, from this build.
"$source_dir/scripts/bundle" "$build" >"$WORK/bundle.log" 2>&1 || fail "scripts/bundle: $(tail -n 20 "$WORK/bundle.log")"
tarball="$(ls "$build"/padbinder-*-linux-x86_64.tar.gz)"
name="$(basename "$tarball" .tar.gz)"
pass "made $(basename "$tarball") ($(du -m "$tarball" | cut -f1) MB)"

# mirror: the Debian mirror this machine's apt uses.
mirror() {
    local url
    url="$(sed -n 's/^URIs: *\(.*\/debian\/*\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1)"
    [ -n "$url" ] || url="$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null)"
    echo "${url:-http://deb.debian.org/debian}"
}

# root SUITE: the bare root of SUITE, made when missing; prints its path.
root() {
    local dir="$roots/$1"
    if [ ! -f "$dir/.made" ]; then
        mkdir -p "$roots"
        (
            flock 9
            [ -f "$dir/.made" ] && exit 0
            rm -rf "$dir.new"
            debootstrap --variant=minbase "$1" "$dir.new" "$(mirror)" >"$WORK/debootstrap-$1.log" 2>&1 \
                || { tail -n 20 "$WORK/debootstrap-$1.log" >&2; exit 1; }
            rm -rf "$dir" && mv "$dir.new" "$dir" && touch "$dir/.made"
        ) 9>"$roots/.lock" || fail "debootstrap $1 failed"
    fi
    echo "$dir"
}

# The unpacked bundle's place inside a root: spaces and a quote in its path.
place="/opt/Player One's games"

# in_root SUITE RUN COMMAND...: runs COMMAND as user 1000 in a private
# mount namespace where an overlay of SUITE's root (its writes kept in
# $WORK/RUN) is the root, with the bundle read-only at $place, /proc,
# /dev and this machine's X socket (and $WAYLAND_FOLDER, where set, at
# /run/wayland). Execs all the way from there: the
# command's process id is written to $WORK/RUN/pid.
in_root() {
    local suite="$1" run="$WORK/$2" lower
    shift 2
    lower="$(root "$suite")"
    mkdir -p "$run"/{upper,work,merged,bundle}
    tar -xzf "$tarball" -C "$run/bundle"
    unshare --mount --propagation private -- bash -c '
        set -e
        lower="$1" run="$2" place="$3" name="$4" wayland="$5"
        shift 5
        merged="$run/merged"
        mount -t overlay overlay -o "lowerdir=$lower,upperdir=$run/upper,workdir=$run/work" "$merged"
        mount -t proc proc "$merged/proc"
        mount --rbind /dev "$merged/dev"
        mkdir -p "$merged/tmp/.X11-unix" "$merged$place" "$merged/home/player"
        mount --bind /tmp/.X11-unix "$merged/tmp/.X11-unix"
        if [ -n "$wayland" ]; then
            mkdir -p "$merged/run/wayland"
            mount --bind "$wayland" "$merged/run/wayland"
        fi
        mount --bind "$run/bundle" "$merged$place"
        mount -o remount,bind,ro "$merged$place"
        grep -q "^player:" "$merged/etc/passwd" || echo "player:x:1000:1000::/home/player:/bin/sh" >>"$merged/etc/passwd"
        chown 1000:1000 "$merged/home/player"
        echo "$$" >"$run/pid" # kept by the command, after the execs
        exec chroot "$merged" /usr/bin/setpriv --reuid=1000 --regid=1000 --clear-groups -- "$@"
    ' in_root "$lower" "$run" "$place" "$name" "${WAYLAND_FOLDER:-}" "$@"
}

# maps_outside_bundle PID SUITE: what the process maps from outside the
# bundle that is none of glibc's own (its libraries and C.UTF-8 locale),
# libudev's or the C++ runtime's files (as the root's packages list them),
# nor a file of the player's.
maps_outside_bundle() {
    local pid="$1" lower
    lower="$(root "$2")"
    local allowed="$WORK/allowed-$2"
    for package in libc6 libc-bin libudev1 libstdc++6 libgcc-s1; do
        chroot "$lower" dpkg -L "$package" 2>/dev/null || true
    done | sed 's|^/usr/|/|' | sort -u >"$allowed"
    nsenter --target "$pid" --mount --root cat "/proc/$pid/maps" | awk '$6 ~ /^\// { $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' \
        | sort -u | while IFS= read -r file; do
            case "$file" in "$place/$name/"* | /home/player/* | /dev/* | /memfd:*) continue ;; esac
            grep -qxF "$(sed 's|^/usr/|/|' <<<"$file")" "$allowed" || echo "$file"
        done
}

# maps_hold PID FILE: whether the process maps FILE (for poll).
maps_hold() {
    nsenter --target "$1" --mount --root grep -qF "$2" "/proc/$1/maps"
}

# player_run SUITE: the whole task in SUITE's root.
player_run() {
    local suite="$1" run="run-$1"
    local saved="$WORK/$run/upper/home/player/UserSettingsCode"
    # Steam's runtime comes first in the path it gives a game: here an older
    # C++ runtime, bullseye's. And a runtime folder of the player's own.
    mkdir -p "$WORK/$run/upper/steam-runtime" "$WORK/$run/upper/tmp/run-1000"
    cp -L "$(root bullseye)/usr/lib/x86_64-linux-gnu/libstdc++.so.6" "$WORK/$run/upper/steam-runtime/"
    chown 1000:1000 "$WORK/$run/upper/tmp/run-1000"
    chmod 700 "$WORK/$run/upper/tmp/run-1000"
    in_root "$suite" "$run" env -i HOME=/home/player PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR=/tmp/run-1000 LD_LIBRARY_PATH=/steam-runtime "$place/$name/padbinder" \
        >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    poll 10 test -s "$WORK/$run/pid" || fail "$suite: the root did not come up: $(cat "$WORK/app.err")"
    local pid
    pid="$(cat "$WORK/$run/pid")"
    wait_for_window 30
    pass "$suite: the window is shown"
    save_through_dialog save_key /home/player/UserSettingsCode has_bind_file_size "$saved" \
        || fail "$suite: no bind file was saved: $(cat "$WORK/app.err")"
    is_bind_file "$saved" || fail "$suite: the saved file is not the bind file"
    pass "$suite: saved by keyboard through the dialog, 1266 bytes, the bind file's SHA-256"
    local outside
    outside="$(maps_outside_bundle "$pid" "$suite")"
    [ -z "$outside" ] || fail "$suite: mapped from the root:"$'\n'"$outside"
    pass "$suite: nothing mapped from the root but glibc's own files, libudev and the C++ runtime"
    # The gamepad support, loaded after the first frame: SDL2, the bundle's.
    poll 10 maps_hold "$pid" "$place/$name/lib/libSDL2-2.0.so.0" || fail "$suite: SDL2 was not loaded from the bundle"
    pass "$suite: the gamepad support started, with the bundle's SDL2"
    xdotool windowfocus --sync "$WID"
    xdotool key ctrl+q
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
    [ "$status" = 0 ] || fail "$suite: exit status $status after Ctrl+Q: $(cat "$WORK/app.err")"
    pass "$suite: exit status 0 after Ctrl+Q"
}

for suite in bookworm trixie bullseye; do
    root "$suite" >/dev/null
done
start_display
player_run bookworm
player_run trixie

# The menu entry, added and taken out again by the player, no root: its
# Exec line names the launcher, read back as desktop entries are read.
in_root bookworm run-bookworm /bin/sh -c 'HOME=/home/player "$1/add-to-menu"' sh "$place/$name" >"$WORK/menu.out" 2>&1 \
    || fail "add-to-menu: $(cat "$WORK/menu.out")"
entry="$WORK/run-bookworm/upper/home/player/.local/share/applications/io.github.padbinder.desktop"
icon="$WORK/run-bookworm/upper/home/player/.local/share/icons/hicolor/256x256/apps/io.github.padbinder.png"
[ -f "$entry" ] && [ -f "$icon" ] || fail "add-to-menu made no entry or no icon: $(cat "$WORK/menu.out")"
desktop-file-validate "$entry" || fail "the menu entry is not valid"
exec_line="$(python3 - "$entry" <<'PY'
import sys
# As launchers read an Exec line: its string escapes first, then those of
# the quoted argument.
value = next(l for l in open(sys.argv[1]) if l.startswith("Exec="))[5:].rstrip("\n")
value = value.replace("\\\\", "\x00").replace("\\s", " ").replace("\x00", "\\")
assert value.startswith('"') and value.endswith('"'), value
out, i, inner = [], 0, value[1:-1]
while i < len(inner):
    if inner[i] == "\\" and i + 1 < len(inner) and inner[i + 1] in '"`$\\':
        i += 1
    out.append(inner[i])
    i += 1
print("".join(out).replace("%%", "%"))
PY
)"
[ "$exec_line" = "$place/$name/padbinder" ] || fail "the menu entry starts \"$exec_line\""
pass "add-to-menu: a valid entry in ~/.local/share starting \"$exec_line\", and the icon"
in_root bookworm run-bookworm /bin/sh -c 'HOME=/home/player "$1/remove-from-menu"' sh "$place/$name" >"$WORK/menu.out" 2>&1 \
    || fail "remove-from-menu: $(cat "$WORK/menu.out")"
[ ! -e "$entry" ] && [ ! -e "$icon" ] || fail "remove-from-menu left the entry or the icon"
pass "remove-from-menu: entry and icon gone"

# Natively on Wayland, in a headless Weston of this machine's: the
# program's window made as an xdg-shell toplevel, with the bundle's plugins;
# in German, which Qt's own dialogs then speak.
start_weston
chmod 755 "$XDG_RUNTIME_DIR" && chmod 777 "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
mkdir -p "$WORK/run-wayland/upper/tmp/run-1000"
chown 1000:1000 "$WORK/run-wayland/upper/tmp/run-1000" && chmod 700 "$WORK/run-wayland/upper/tmp/run-1000"
WAYLAND_FOLDER="$XDG_RUNTIME_DIR" in_root bookworm run-wayland env -i HOME=/home/player PATH=/usr/bin:/bin LANG=de_DE.UTF-8 \
    XDG_RUNTIME_DIR=/tmp/run-1000 WAYLAND_DISPLAY="/run/wayland/$WAYLAND_DISPLAY" "$place/$name/padbinder" \
    >"$WORK/wayland.out" 2>"$WORK/wayland.err" &
APP_PID=$!
poll 10 test -s "$WORK/run-wayland/pid" || fail "wayland: the root did not come up: $(cat "$WORK/wayland.err")"
pid="$(cat "$WORK/run-wayland/pid")"
poll 20 maps_hold "$pid" "$place/$name/plugins/wayland-shell-integration/libxdg-shell.so" \
    || fail "wayland: no xdg-shell window: $(cat "$WORK/wayland.err")"
maps_hold "$pid" "$place/$name/plugins/platforms/libqwayland-generic.so" || fail "wayland: not Qt's Wayland platform"
pass "bookworm on Wayland: the window made through the bundle's Wayland plugins"
# In a German session, Qt's own texts in German: the bundle's translations.
poll 10 maps_hold "$pid" "$place/$name/translations/qtbase_de.qm" || fail "wayland: Qt's German translation not loaded"
pass "bookworm, in German: Qt's translations from the bundle"
kill "$pid"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""

# Too old a C library: one line that says so, and status 1.
status=0
in_root bullseye run-bullseye env -i HOME=/home/player PATH=/usr/bin:/bin "$place/$name/padbinder" \
    >"$WORK/old.out" 2>"$WORK/old.err" || status=$?
[ "$status" = 1 ] || fail "bullseye: status $status, not 1: $(cat "$WORK/old.err")"
[ "$(cat "$WORK/old.err")" = "padbinder: needs the GNU C library 2.35 or newer; this system has 2.31" ] \
    || fail "bullseye: the launcher said: $(cat "$WORK/old.err")"
pass "bullseye (glibc 2.31): \"$(cat "$WORK/old.err")\", status 1"

# The glibc floor of every ELF file in the bundle but the fallbacks.
stage="$build/bundle/$name"
floor="$(find "$stage" -path "$stage/fallback" -prune -o -type f -print0 | xargs -0 file -N | awk -F: '/ELF/ { print $1 }' \
    | xargs objdump -T 2>/dev/null | grep -o 'GLIBC_2\.[0-9]*' | sort -t. -k2 -n -u | tail -n1)"
[ -n "$floor" ] && [ "${floor#GLIBC_2.}" -le 35 ] || fail "the bundle needs ${floor:-no glibc at all?}"
pass "the bundle needs $floor at most"

# No file of the bundle searches the current folder for its libraries.
"$source_dir/tests/package/check.sh" runpath "$stage" >"$WORK/runpath.log" 2>&1 || fail "$(cat "$WORK/runpath.log")"
pass "no file of the bundle searches the current folder for its libraries"

echo "$passed passed, 0 failed"
