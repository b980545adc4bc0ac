#!/bin/sh
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Runs inside the real-kernel stage (stage.sh BUILD kernel/flush_points.sh):
# the power cut at every step of a save. The stick's block device is put
# under dm-log-writes, which logs every write in the order it became
# durable; the save runs, and "saved" is marked in the log when it returns.
# Then every prefix of the log that ends at a flush (what a power cut at
# that moment leaves) is played onto a copy of the disk as it was before,
# checked by fsck and mounted: the file must be the old one or the new
# one, whole, with nothing beside it, and the new one from "saved" on. On
# FAT and exFAT, which cannot hold a file without a name, a cut before the
# rename may leave the new file beside the old under its temporary name;
# they are counted. A save in place (a second link) is not atomic, by
# design: there only "saved" is checked.
# Usage: flush_points.sh BUILD_DIR
. /job/kernel/sticks_lib.sh "$1"
modprobe dm_log_writes
replay="$1/tests/kernel/replay-writes"
leftovers=0

# check FS INDEX EXPECT LABEL: the disk as the log's entries 0..INDEX left
# it; EXPECT lists what the file may be ("old new", "missing new", "new").
check() {
    local fs="$1" index="$2" expect="$3" label="$4" loop after beside ok
    cp /tmp/base.img /tmp/cut.img
    "$replay" /tmp/log.img /tmp/cut.img "$index" || { echo "FAIL: $fs, $label: replay"; failed=$((failed + 1)); return; }
    loop="$(losetup --find --show /tmp/cut.img)"
    repair "$fs" "$loop"
    if mount -t "$(driver "$fs")" "$loop" /tmp/stick 2>/tmp/mount.log; then
        after="$(what_is /tmp/stick/UserSettingsCode)"
        beside="$(strays)"
        # FAT and exFAT cannot hold a file without a name: cut before the
        # rename, the new file, whole, may stay beside the old one under
        # its temporary name. Only there, and only before "saved".
        case "$fs $expect $beside" in
        fat*" new .save-"??????" " | "exfat "*" new .save-"??????" ")
            [ "$expect" != new ] && [ "$(what_is "/tmp/stick/${beside% }")" = new ] && {
                leftovers=$((leftovers + 1))
                beside=""
            }
            ;;
        esac
        # A second link is the same file, whatever the file is.
        if [ -e /tmp/stick/other-name ] && [ "$(what_is /tmp/stick/other-name)" != "$after" ]; then
            beside="$beside other-name: $(what_is /tmp/stick/other-name)"
        fi
        umount /tmp/stick
    else
        after="unmountable: $(cat /tmp/mount.log)"
        beside=""
    fi
    losetup -d "$loop"
    ok=0
    case " $expect " in *" $after "*) [ -z "$beside" ] && ok=1 ;; esac
    if [ "$ok" = 1 ]; then
        passed=$((passed + 1))
    else
        echo "FAIL: $fs, $label, cut at log entry $index: the file came back $after (expected: $expect);" \
            "beside it: ${beside:-nothing}; fsck said: $(tr '\n' ' ' </tmp/fsck.log | cut -c1-300)"
        failed=$((failed + 1))
    fi
}

# save FS SIZE_MB LABEL SETUP WAS: on a fresh FS holding the old file,
# SETUP (a shell snippet run in the stick's folder), then the save under
# the log; every flush point checked. WAS: the file before the save (old,
# missing).
save() {
    fs="$1" size="$2" label="$3" setup="$4" was="$5"
    fresh "$fs" "$size" /tmp/base.img || { echo "FAIL: $fs: mkfs: $(tail -n1 /tmp/mkfs.log)"; failed=$((failed + 1)); return; }
    loop="$(losetup --find --show /tmp/base.img)"
    mount -t "$(driver "$fs")" "$loop" /tmp/stick
    printf '%s' "$OLD" >/tmp/stick/UserSettingsCode
    (cd /tmp/stick && sh -c "$setup")
    umount /tmp/stick
    losetup -d "$loop"

    # The disk is a copy from here on; the base stays as it was.
    cp /tmp/base.img /tmp/disk.img
    truncate -s 0 /tmp/log.img && truncate -s 256M /tmp/log.img
    loop="$(losetup --find --show /tmp/disk.img)"
    logloop="$(losetup --find --show /tmp/log.img)"
    dmsetup create logged --table "0 $(blockdev --getsz "$loop") log-writes $loop $logloop" 2>/dev/null
    mount -t "$(driver "$fs")" /dev/mapper/logged /tmp/stick
    saw="$("$probe" /tmp/stick/UserSettingsCode 2>&1 | tr '\n' ' ')"
    dmsetup message logged 0 mark saved 2>/dev/null
    umount /tmp/stick
    dmsetup remove logged 2>/dev/null
    losetup -d "$logloop"
    losetup -d "$loop"

    entries="$("$replay" /tmp/log.img)" || { echo "FAIL: $fs, $label: cannot read the log"; failed=$((failed + 1)); return; }
    saved="$(echo "$entries" | awk '$2 == "mark" && $3 == "saved" {print $1; exit}')"
    [ -n "$saved" ] || { echo "FAIL: $fs, $label: no mark in the log; the program said: $saw"; failed=$((failed + 1)); return; }
    before=$failed points=0
    case "$label" in
    in\ place*) ;;
    *)
        for index in $(echo "$entries" | awk -v saved="$saved" '$1 < saved && $2 ~ /flush|fua/ {print $1}'); do
            check "$fs" "$index" "$was new" "$label"
            points=$((points + 1))
        done
        ;;
    esac
    check "$fs" "$saved" new "$label, at \"saved\""
    if [ "$failed" -eq "$before" ]; then
        case "$label" in
        in\ place*) echo "ok: $fs, $label: new at \"saved\"" ;;
        *) echo "ok: $fs, $label: $was or new at each of $points flushes before \"saved\", new at \"saved\"" ;;
        esac
    fi
}

for fs in $STICK_FILE_SYSTEMS; do
    size="$(size_of "$fs")"
    save "$fs" "$size" "saved over the old file" : old
    save "$fs" "$size" "saved as a new file" 'rm UserSettingsCode' missing
    case "$fs" in fat* | exfat) ;; *)
        save "$fs" "$size" "in place (a second link)" 'ln UserSettingsCode other-name' old ;;
    esac
done
echo "cuts that left the new file beside the old under its temporary name (FAT, exFAT): $leftovers"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
