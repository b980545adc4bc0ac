#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The save on the file systems people save to: each mounted for real, each
# saved to with a new name and over an existing file, then the bytes, the
# files left beside the target and what the user was shown are checked.
# Prints the matrix it ran. Needs root, loop devices and /dev/fuse; without
# them it exits 77, which CTest counts as skipped, but in CI (CI=true) a
# mount that cannot be made fails the test. This machine's kernel has no
# vfat and no exfat: its stick rows go through FUSE's drivers; with
# --sticks (on the real-kernel stage, tests/kernel/sticks.sh) only the stick
# rows run, on the kernel's own drivers.
# Usage: matrix.sh [--sticks] SAVE_PROBE
set -euo pipefail
sticks_only=false
if [ "$1" = --sticks ]; then
    sticks_only=true
    shift
fi
probe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/what_is.sh"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

WORK="$(mktemp -d)"
chmod 755 "$WORK"
MOUNTS=()     # mounted folders, unmounted in reverse order at the end
FUSE_PIDS=()
LOOPS=()      # loop devices attached by hand, detached at the end
PROTECTIONS=() # the kernel's link protections as they were, put back at the end
cleanup() {
    local i
    [ "${#PROTECTIONS[@]}" -eq 2 ] && echo "${PROTECTIONS[0]}" >/proc/sys/fs/protected_symlinks \
        && echo "${PROTECTIONS[1]}" >/proc/sys/fs/protected_regular
    for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
        umount "${MOUNTS[i]}" 2>/dev/null || umount -l "${MOUNTS[i]}" 2>/dev/null || true
    done
    for pid in "${FUSE_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    # Loop devices made by mount -o loop detach themselves on unmount.
    for loop in "${LOOPS[@]}"; do
        losetup -d "$loop" 2>/dev/null || true
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

[ "$(id -u)" -eq 0 ] || { echo "SKIP: mounting needs root"; exit 77; }

cannot() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $*" >&2
        exit 1
    fi
    echo "SKIP: $*"
    exit 77
}

poll() { # poll SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

MATRIX=()
failures=0
row() { MATRIX+=("$(printf '%-38s %-5s %-72s %-8s %s' "$@")"); }

# mount_image FS SIZE_MB DIR [MKFS ARGS...]: a fresh file system on a loop
# file, mounted at DIR.
mount_image() {
    local fs="$1" size="$2" dir="$3"
    shift 3
    local image="$dir.img"
    truncate -s "${size}M" "$image"
    "mkfs.$fs" "$@" "$image" >/dev/null 2>&1 || cannot "mkfs.$fs failed"
    mkdir -p "$dir"
    mount -o loop "$image" "$dir" || cannot "cannot mount $fs on a loop device"
    MOUNTS+=("$dir")
}

# mount_fuse DIR COMMAND...: a FUSE file system run in the foreground.
mount_fuse() {
    local dir="$1"
    shift
    mkdir -p "$dir"
    "$@" >>"$WORK/fuse.log" 2>&1 &
    FUSE_PIDS+=("$!")
    MOUNTS+=("$dir")
    poll 10 mountpoint -q "$dir" || cannot "FUSE mount failed: $* ($(tail -n3 "$WORK/fuse.log"))"
}

# state_of FILE: all a failure report shows of it: size, digest, inode,
# mode, owner, extended attributes and ACL.
state_of() {
    [ -e "$1" ] || { echo missing; return; }
    echo "$(stat -c 'size=%s inode=%i mode=%a owner=%U:%G' "$1") sha256=$(sha256sum <"$1" | cut -c1-16)" \
        "$(getfattr --absolute-names -d -m - "$1" 2>/dev/null | grep -v '^#' | tr '\n' ' ')"
}

# check LABEL FOLDER NAME new|over EXPECT [AS...]: one save of FOLDER/NAME
# (a new file, or over the 10-byte old one), by the probe run as AS (root
# when empty). EXPECT is "saved"; or the step the report names ("Cannot
# write file PATH:\n...") and a text it must contain, as "write|No space
# left on device", with the old file intact; or "saved|TEXT": the new file
# in place, and a report that says TEXT.
check() {
    local label="$1" folder="$2" name="$3" mode="$4" expect="$5"
    shift 5
    local target="$folder/$name"
    if [ "$mode" = new ]; then
        rm -f "$target" 2>/dev/null || true
    elif [ "$(what_is "$target")" != old ]; then # a read-only mount has it already
        rm -f "$target" && printf '%s' "$OLD" >"$target"
        chmod 666 "$target" 2>/dev/null || true # FAT has no permission bits
    fi
    local before state_before
    before="$(ls -A "$folder" 2>/dev/null | grep -vxF "$name" | sort || true)"
    state_before="$(state_of "$target")"
    local saw
    saw="$("$@" "$probe" "$target" 2>&1 | tr '\n' ' ' | sed 's/ $//')" || true
    local after left
    after="$(what_is "$target")"
    left="$(comm -13 <(printf '%s\n' "$before") <(ls -A "$folder" 2>/dev/null | grep -vxF "$name" | sort) | tr '\n' ' ')"
    local shown="${saw//$target/FILE}"
    row "$label" "$mode" "${shown:0:72}" "$after" "${left:-none}"

    local ok=true
    if [ "$expect" = saved ]; then
        [ "$saw" = saved ] && [ "$after" = new ] || ok=false
    elif [[ "$expect" == saved\|* ]]; then
        [[ "$saw" == *"${expect#saved|}"* ]] && [ "$after" = new ] || ok=false
    else
        local step="${expect%%|*}" reason="${expect#*|}"
        [[ "$saw" == *"Cannot $step file $target: "*"$reason"* ]] || ok=false
        [ "$after" = "$([ "$mode" = over ] && echo old || echo missing)" ] || ok=false
        [[ "$saw" != *"Unknown error"* ]] || ok=false
    fi
    [ -z "$left" ] || ok=false
    if [ "$ok" = false ]; then
        failures=$((failures + 1))
        echo "FAIL: $label, $mode: expected $expect; the user saw: $saw; the file: $after; left beside it: ${left:-none}" >&2
        echo "  before: $state_before" >&2
        echo "  after:  $(state_of "$target")" >&2
    fi
}

# report: the matrix that ran; fails when a row did.
report() {
    echo
    printf '%-38s %-5s %-72s %-8s %s\n' "file system or fault" save "what the user saw (FILE: the target)" after "left beside it"
    printf '%s\n' "${MATRIX[@]}"
    echo
    echo "$((${#MATRIX[@]} - failures)) passed, $failures failed"
    [ "$failures" -eq 0 ]
}

both() { # both LABEL FOLDER: a new file and over an old one, each saved
    check "$1" "$2" UserSettingsCode new saved
    check "$1" "$2" UserSettingsCode over saved
}

long_name="$(printf 'n%.0s' $(seq 255))" # the longest name ext4 and FUSE allow

# USB sticks on the kernel's own drivers, as players' sticks are mounted:
# FAT32, FAT16 and exFAT; the longest name; a full stick; a stick mounted
# read-only.
kernel_sticks() {
    modprobe -a loop vfat exfat 2>/dev/null || true
    local kind
    for kind in "FAT32 -F 32" "FAT16 -F 16"; do
        mount_image vfat 64 "$WORK/${kind%% *}" ${kind#* }
        both "${kind%% *} (vfat)" "$WORK/${kind%% *}"
    done
    check "FAT32 (vfat), a 255-byte name" "$WORK/FAT32" "$long_name" over saved
    mount_image exfat 64 "$WORK/exfat"
    both "exFAT (kernel)" "$WORK/exfat"
    # Full, with 4 KiB clusters: the old file's one cluster takes the new
    # bytes in place; a new file has no room.
    mount_image vfat 64 "$WORK/full-fat" -F 16 -s 8
    printf '%s' "$OLD" >"$WORK/full-fat/UserSettingsCode"
    dd if=/dev/zero of="$WORK/full-fat/filler" bs=4k 2>/dev/null || true
    sync
    check "FAT16 (vfat), full (in place)" "$WORK/full-fat" UserSettingsCode over saved
    check "FAT16 (vfat), full" "$WORK/full-fat" UserSettingsCode-new new "write|No space left on device"
    printf '%s' "$OLD" >"$WORK/FAT32/UserSettingsCode"
    mount -o remount,ro "$WORK/FAT32" || cannot "cannot remount vfat read-only"
    check "FAT32 (vfat), read-only" "$WORK/FAT32" UserSettingsCode over "create|Read-only file system"
}
if [ "$sticks_only" = true ]; then
    kernel_sticks
    report
    exit
fi

# Local file systems on loop files.
mount_image ext4 16 "$WORK/ext4"
both ext4 "$WORK/ext4"
check "ext4, a 255-byte name" "$WORK/ext4" "$long_name" over saved
mount_image xfs 300 "$WORK/xfs"
both xfs "$WORK/xfs"
mount_image btrfs 128 "$WORK/btrfs"
both btrfs "$WORK/btrfs"

# A folder that refuses new names (immutable), or that keeps every name it
# has (append-only): a writable file in it is saved in place, and a new one
# in an append-only folder is added under its own name.
for fs in ext4 xfs btrfs; do
    flagged="$WORK/$fs/flagged"
    mkdir -p "$flagged" && printf '%s' "$OLD" >"$flagged/UserSettingsCode"
    chattr +i "$flagged" || cannot "chattr +i failed on $fs"
    check "$fs, an immutable folder (in place)" "$flagged" UserSettingsCode over saved
    chattr -i "$flagged" && chattr +a "$flagged"
    check "$fs, an append-only folder (in place)" "$flagged" UserSettingsCode over saved
    check "$fs, an append-only folder" "$flagged" UserSettingsCode-new new saved
    chattr -a "$flagged" && rm -rf "$flagged"
done

mkdir -p "$WORK/tmpfs"
mount -t tmpfs -o size=1m tmpfs "$WORK/tmpfs" || cannot "cannot mount tmpfs"
MOUNTS+=("$WORK/tmpfs")
both tmpfs "$WORK/tmpfs"

# Overlay: the old file lives only in the lower layer.
mkdir -p "$WORK/lower" "$WORK/upper" "$WORK/overwork" "$WORK/overlay"
mount -t overlay overlay -o "lowerdir=$WORK/lower,upperdir=$WORK/upper,workdir=$WORK/overwork" "$WORK/overlay" \
    || cannot "cannot mount overlay"
MOUNTS+=("$WORK/overlay")
check overlay "$WORK/overlay" UserSettingsCode new saved
printf '%s' "$OLD" >"$WORK/lower/lower-only"
check "overlay, old file in the lower layer" "$WORK/overlay" lower-only over saved
[ "$(cat "$WORK/lower/lower-only")" = "$OLD" ] || { echo "FAIL: the lower layer changed" >&2; failures=$((failures + 1)); }

# USB sticks: exFAT and FAT32 through Debian's FUSE drivers.
truncate -s 64M "$WORK/exfat.img"
mkfs.exfat "$WORK/exfat.img" >/dev/null || cannot "mkfs.exfat failed"
mkdir -p "$WORK/exfat" # this driver goes to the background by itself
loop="$(losetup --find --show "$WORK/exfat.img")" || cannot "no loop device for exFAT"
LOOPS+=("$loop")
mount.exfat-fuse "$loop" "$WORK/exfat" 2>>"$WORK/fuse.log" || cannot "exfat-fuse failed: $(cat "$WORK/fuse.log")"
MOUNTS+=("$WORK/exfat")
both "exFAT (FUSE)" "$WORK/exfat"
truncate -s 64M "$WORK/fat32.img"
mkfs.vfat -F 32 "$WORK/fat32.img" >/dev/null || cannot "mkfs.vfat failed"
mount_fuse "$WORK/fat32" fusefat -f -o rw+ "$WORK/fat32.img" "$WORK/fat32"
both "FAT32 (FUSE)" "$WORK/fat32"

# Full disks.
mkdir -p "$WORK/full-tmpfs"
mount -t tmpfs -o size=64k tmpfs "$WORK/full-tmpfs" && MOUNTS+=("$WORK/full-tmpfs") || cannot "cannot mount tmpfs"
printf '%s' "$OLD" >"$WORK/full-tmpfs/UserSettingsCode"
dd if=/dev/zero of="$WORK/full-tmpfs/filler" bs=4k 2>/dev/null || true
# No room for a second copy, but the old file's page takes the new bytes.
check "tmpfs, full (in place)" "$WORK/full-tmpfs" UserSettingsCode over saved
check "tmpfs, full" "$WORK/full-tmpfs" UserSettingsCode-new new "write|No space left on device"
mount_image ext4 8 "$WORK/full-ext4"
mkdir -m 755 "$WORK/full-ext4/locked" # root's: nobody may not make files in it
printf '%s' "$OLD" | tee "$WORK/full-ext4/UserSettingsCode" >"$WORK/full-ext4/locked/UserSettingsCode"
chmod 666 "$WORK/full-ext4/locked/UserSettingsCode"
# Filled twice: the first fill's unused preallocations come back at sync.
for filler in filler filler2; do
    dd if=/dev/zero of="$WORK/full-ext4/$filler" bs=1k 2>/dev/null || true
    sync
done
# The old file's one 1 KiB block cannot take the 1266 bytes either.
check "ext4, full" "$WORK/full-ext4" UserSettingsCode over "write|No space left on device"

# In place: a file nobody may write in a folder nobody may not. ext4
# refuses to reserve the room on a full disk, before anything changes.
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
check "ext4, full, in place (nobody)" "$WORK/full-ext4/locked" UserSettingsCode over \
    "write|No space left on device The file still holds what it held before." "${as_nobody[@]}"

# Full for users (the blocks kept for root, as a quota would): the player's
# old file's 4 KiB block takes the new bytes, in place; root still has room
# for a second copy.
mount_image ext4 16 "$WORK/user-full" -b 4096 -m 50
install -d -o nobody -g nogroup "$WORK/user-full/player"
printf '%s' "$OLD" >"$WORK/user-full/player/UserSettingsCode"
chown nobody:nogroup "$WORK/user-full/player/UserSettingsCode"
for filler in filler filler2; do
    "${as_nobody[@]}" dd if=/dev/zero of="$WORK/user-full/player/$filler" bs=4k 2>/dev/null || true
    sync
done
check "ext4, full for users (nobody, in place)" "$WORK/user-full/player" UserSettingsCode over saved \
    "${as_nobody[@]}"
check "ext4, full for users (root)" "$WORK/user-full/player" UserSettingsCode over saved

# A read-only mount.
printf '%s' "$OLD" >"$WORK/ext4/UserSettingsCode"
mount -o remount,ro "$WORK/ext4" || cannot "cannot remount ext4 read-only"
check "ext4, read-only" "$WORK/ext4" UserSettingsCode over "create|Read-only file system"
check "ext4, read-only" "$WORK/ext4" UserSettingsCode-new new "create|Read-only file system"
mount -o remount,rw "$WORK/ext4"

# A folder that is not there.
check "a missing folder" "$WORK/ext4/missing" UserSettingsCode new "create|The folder $WORK/ext4/missing cannot be opened: No such file or directory"

# A working folder whose name is not UTF-8, and the relative name a save
# dialog gives there: the file goes into that folder.
latin1="$WORK/ext4/caf$(printf '\351')"
mkdir "$latin1"
saw="$(cd "$latin1" && "$probe" UserSettingsCode 2>&1 | tr '\n' ' ' | sed 's/ $//')"
row "a folder not named in UTF-8" new "$saw" "$(what_is "$latin1/UserSettingsCode")" none
[ "$saw" = saved ] && [ "$(what_is "$latin1/UserSettingsCode")" = new ] \
    || { echo "FAIL: a folder not named in UTF-8: $saw" >&2; failures=$((failures + 1)); }

# What the file was, kept: its other names, owner, group, extended
# attributes and ACL. Each case saves over FILE and compares what `stat`,
# `getfattr` and `getfacl` say of it before and after, and of every other
# name it has.
kept() { # kept LABEL FOLDER PROBE-PREFIX... : saves FOLDER/UserSettingsCode
    local label="$1" folder="$2"
    shift 2
    local target="$folder/UserSettingsCode"
    local before after saw
    before="$(describe "$target")"
    saw="$("$@" "$probe" "$target" 2>&1 | tr '\n' ' ' | sed 's/ $//')" || true
    after="$(describe "$target")"
    local left
    left="$(ls -A "$folder" | grep -vx -e UserSettingsCode -e other-name | tr '\n' ' ')" || true
    row "$label" over "$saw" "$(what_is "$target")" "${left:-none}"
    if [ "$saw" != saved ] || [ "$(what_is "$target")" != new ] || [ "$before" != "$after" ] || [ -n "$left" ] \
        || { [ -e "$folder/other-name" ] && [ "$(what_is "$folder/other-name")" != new ]; }; then
        failures=$((failures + 1))
        echo "FAIL: $label: the user saw: $saw; the file: $(what_is "$target")" >&2
        echo "  before: $before" >&2
        echo "  after:  $after ($(state_of "$target"))" >&2
    fi
}
# Owner, group, mode, link count; extended attributes; ACL.
describe() {
    stat -c '%U:%G %a links=%h' "$1"
    getfattr --absolute-names -d -m 'user\.' "$1" 2>/dev/null | grep -v '^#' || true
    getfacl --absolute-names -c "$1" 2>/dev/null | tr '\n' ' '
}
fresh() { # fresh FOLDER: the 10-byte old file, alone in FOLDER
    rm -rf "$1" && mkdir -p "$1" && printf '%s' "$OLD" >"$1/UserSettingsCode"
}
mount -o remount,acl "$WORK/ext4" 2>/dev/null || true
keep="$WORK/ext4/keep"
fresh "$keep" && ln "$keep/UserSettingsCode" "$keep/other-name"
kept "ext4, a second hard link" "$keep"
fresh "$keep" && chown 1000:1000 "$keep/UserSettingsCode" && chmod 640 "$keep/UserSettingsCode"
kept "ext4, 1000:1000 0640, saved by root" "$keep"
fresh "$keep" && chgrp staff "$keep" && chmod 2777 "$keep" && chgrp users "$keep/UserSettingsCode"
kept "ext4, group users in a setgid staff folder" "$keep"
# Nobody, not in group users, cannot give the group back: in place.
fresh "$keep" && chgrp staff "$keep" && chmod 2777 "$keep"
chown nobody:users "$keep/UserSettingsCode" && chmod 664 "$keep/UserSettingsCode"
kept "ext4, same, saved by nobody (in place)" "$keep" "${as_nobody[@]}"
fresh "$keep" && setfattr -n user.origin -v "the player's stick" "$keep/UserSettingsCode" \
    && setfacl -m u:1000:rw "$keep/UserSettingsCode" || cannot "cannot set an xattr or an ACL on ext4"
kept "ext4, a user.* xattr and an ACL entry" "$keep"
# The owner's own write takes the set-id bits away; they are given back.
fresh "$keep" && chown nobody:nogroup "$keep" "$keep/UserSettingsCode" && chmod 4755 "$keep/UserSettingsCode"
kept "ext4, 4755, saved by its owner (nobody)" "$keep" "${as_nobody[@]}"
fresh "$keep" && chown nobody:nogroup "$keep" "$keep/UserSettingsCode" && chmod 4755 "$keep/UserSettingsCode"
ln "$keep/UserSettingsCode" "$keep/other-name"
kept "ext4, same, a second link (in place)" "$keep" "${as_nobody[@]}"
rm -rf "$keep"

# saved_where LABEL CHOSEN SAVED EXPECT [OTHER...]: one save of CHOSEN that
# must leave the bind file in SAVED (or, with EXPECT a reason, refuse with
# it and leave SAVED old), every OTHER file old and every link a link.
saved_where() {
    local label="$1" chosen="$2" saved="$3" expect="$4"
    shift 4
    local saw ok=true
    saw="$("$probe" "$chosen" 2>&1 | tr '\n' ' ' | sed 's/ $//')" || true
    row "$label" over "${saw//$chosen/FILE}" "$(what_is "$saved")" none
    if [ "$expect" = saved ]; then
        [ "$saw" = saved ] && [ "$(what_is "$saved")" = new ] || ok=false
    else
        [[ "$saw" == *"Cannot create file $chosen: $expect" ]] && [ "$(what_is "$saved")" = old ] || ok=false
    fi
    for other in "$@"; do
        [ "$(what_is "$other")" = old ] || ok=false
    done
    [ -L "$chosen" ] || ok=false
    if [ "$ok" = false ]; then
        failures=$((failures + 1))
        echo "FAIL: $label: the user saw: $saw; $saved: $(state_of "$saved")" >&2
        for other in "$@"; do echo "  $other: $(state_of "$other")" >&2; done
        ls -lR "$(dirname "$saved")" >&2
    fi
}

# A link that climbs out with "..": the parent of the folder it really
# stands in (deep), not of the path as written; a decoy stands on the way.
links="$WORK/ext4/links"
mkdir -p "$links/deep/sub" && ln -s deep/sub "$links/alias" && ln -s ../real "$links/deep/sub/UserSettingsCode"
printf '%s' "$OLD" >"$links/deep/real" && printf '%s' "$OLD" >"$links/real"
saved_where "ext4, a link climbing out of a linked folder" "$links/alias/UserSettingsCode" "$links/deep/real" \
    saved "$links/real"
rm -rf "$links"

# The kernel's link protections, on as Debian turns them on: root may not
# follow another user's link in a sticky world-writable folder, nor open
# another user's file there as a file it may create.
PROTECTIONS=("$(cat /proc/sys/fs/protected_symlinks)" "$(cat /proc/sys/fs/protected_regular)")
{ echo 1 >/proc/sys/fs/protected_symlinks && echo 1 >/proc/sys/fs/protected_regular; } 2>/dev/null \
    || cannot "cannot turn the kernel's link protections on"
sticky="$WORK/ext4/sticky" victim="$WORK/ext4/victim"
mkdir -m 1777 "$sticky" && printf '%s' "$OLD" >"$victim"
"${as_nobody[@]}" ln -s "$victim" "$sticky/UserSettingsCode"
saved_where "another user's link in a sticky folder, as root" "$sticky/UserSettingsCode" "$victim" \
    "Permission denied"
rm "$sticky/UserSettingsCode"
"${as_nobody[@]}" sh -c "printf '%s' '$OLD' >'$sticky/UserSettingsCode'"
check "another user's file in a sticky folder, as root" "$sticky" UserSettingsCode over "create|Permission denied"
rm -rf "$sticky" "$victim"

# A full path longer than the system can name whole (PATH_MAX): refused
# before anything is written, the file saved over as it was; and the same
# path reached from a working folder that deep.
deep="$WORK/ext4" part="$(printf 'd%.0s' $(seq 200))"
for _ in $(seq 21); do deep="$deep/$part"; done
(cd "$WORK/ext4" && for _ in $(seq 21); do mkdir -p "$part"; cd "$part"; done; printf '%s' "$OLD" >UserSettingsCode)
saw="$("$probe" "$deep/UserSettingsCode" 2>&1 | tr '\n' ' ' | sed 's/ $//')" || true
held="$(cd "$WORK/ext4" && for _ in $(seq 21); do cd "$part"; done && what_is UserSettingsCode)"
row "a path of ${#deep} bytes" over "${saw//$deep\/UserSettingsCode/FILE}" "$held" none
[[ "$saw" == *"Cannot create file $deep/UserSettingsCode: File name too long" ]] && [ "$held" = old ] \
    || { echo "FAIL: a path over PATH_MAX: $saw; the file: $held" >&2; failures=$((failures + 1)); }
saw="$(cd "$WORK/ext4" && for _ in $(seq 21); do cd "$part"; done && "$probe" UserSettingsCode 2>&1 | tr '\n' ' ' | sed 's/ $//')" || true
held="$(cd "$WORK/ext4" && for _ in $(seq 21); do cd "$part"; done && what_is UserSettingsCode)"
row "the same, relative to it" over "${saw//$deep\/UserSettingsCode/FILE}" "$held" none
[[ "$saw" == *"File name too long" ]] && [ "$held" = old ] \
    || { echo "FAIL: a relative path over PATH_MAX: $saw; the file: $held" >&2; failures=$((failures + 1)); }
rm -rf "${WORK:?}/ext4/$part"

# faultfs: one operation fails once; the rest pass through to $WORK/backing.
mkdir -p "$WORK/backing"
chmod 755 "$WORK/backing"
fault() { # fault LABEL MODE EXPECT FAULTFS-ARGS... [-- AS...]
    local label="$1" mode="$2" expect="$3"
    shift 3
    local args=() as=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1") && shift; done
    [ $# -gt 0 ] && shift && as=("$@")
    # The file saved over is laid out before the mount, so that laying it
    # out cannot meet the fault.
    local backing="$WORK/backing${FAULT_FOLDER:-}/${FAULT_NAME:-UserSettingsCode}"
    rm -f "$backing"
    [ "$mode" = over ] && printf '%s' "$OLD" >"$backing" && chmod 666 "$backing"
    mount_fuse "$WORK/fault" /usr/bin/python3 "$here/faultfs.py" "$WORK/backing" "$WORK/fault" "${args[@]}"
    check "$label" "$WORK/fault${FAULT_FOLDER:-}" "${FAULT_NAME:-UserSettingsCode}" "$mode" "$expect" "${as[@]}"
    umount "$WORK/fault"
    wait "${FUSE_PIDS[-1]}" 2>/dev/null || true
    unset 'MOUNTS[-1]' 'FUSE_PIDS[-1]'
}

fault "FUSE passthrough" new saved
fault "FUSE passthrough" over saved
FAULT_NAME="$long_name" fault "FUSE, a 255-byte name" new saved
FAULT_NAME="$long_name" fault "FUSE, a 255-byte name" over saved
for error in EIO ENOSPC EDQUOT EACCES; do
    reason="$(/usr/bin/python3 -c "import errno, os; print(os.strerror(errno.$error))")"
    fault "FUSE, create fails $error" over "create|$reason" --fail create --errno "$error"
    fault "FUSE, write fails $error" over "write|$reason" --fail write --errno "$error"
done
fault "FUSE, write fails EIO" new "write|Input/output error" --fail write --errno EIO
for op in fsync flush rename; do
    fault "FUSE, $op fails EIO" over "write|Input/output error" --fail "$op" --errno EIO
done
fault "FUSE, flush fails EIO, data lost" over "write|Input/output error" --fail flush --errno EIO --lose-data
fault "FUSE, flush fails ENOSPC, data lost" new "write|No space left on device" --fail flush --errno ENOSPC --lose-data
fault "FUSE, fsyncdir fails EIO" over "saved|The file was saved, but its folder could not be synced" \
    --fail fsyncdir --errno EIO
# A file system that cannot sync a folder has nothing there to sync.
fault "FUSE, fsyncdir fails EOPNOTSUPP" over saved --fail fsyncdir --errno EOPNOTSUPP
# The rename happens, its reply is lost: nobody can tell which file is there.
fault "FUSE, rename's reply lost" over "saved|The file may now hold its old contents or the new ones." \
    --fail rename --errno EIO --lose-reply

# In place through FUSE, as nobody: the write or the close fails, and the
# old bytes are put back.
mkdir -m 755 "$WORK/backing/locked"
for args in "write --errno EIO" "flush --errno EIO --lose-data"; do
    FAULT_FOLDER=/locked fault "FUSE, in place (nobody), ${args%% *} fails" over \
        "write|The file still holds what it held before." --fail $args -- "${as_nobody[@]}"
done

report
