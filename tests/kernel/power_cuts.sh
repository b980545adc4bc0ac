#!/bin/sh
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Runs inside the real-kernel stage (stage.sh BUILD kernel/power_cuts.sh): the USB
# stick pulled right after padbinder said "saved". On each file system a
# player saves to, with the kernel's own driver, the stick's block device
# is put under dm-flakey; once the save has returned, every write is
# dropped (the stick is gone), the file system is unmounted, checked and
# mounted again. The file must then be the new bind file, whole, with
# nothing beside it, and on FAT the count of free clusters right. A control row, a plain write without a sync, must
# come back old: else the cut cut nothing and the rows prove nothing.
# Usage: power_cuts.sh BUILD_DIR
. /job/kernel/sticks_lib.sh "$1"
modprobe dm_flakey

# row FS SIZE_MB LABEL SETUP EXPECT COMMAND...: on a fresh FS holding the
# old file, SETUP (a shell snippet run in the stick's folder), COMMAND,
# then the cut; EXPECT is what the file must be after (old or new).
row() {
    fs="$1" size="$2" label="$3" setup="$4" expect="$5"
    shift 5
    fresh "$fs" "$size" /tmp/disk.img || { echo "FAIL: $fs: mkfs: $(tail -n1 /tmp/mkfs.log)"; failed=$((failed + 1)); return; }
    loop="$(losetup --find --show /tmp/disk.img)"
    sectors="$(blockdev --getsz "$loop")"
    dmsetup create stick --table "0 $sectors linear $loop 0" 2>/dev/null
    mount -t "$(driver "$fs")" /dev/mapper/stick /tmp/stick
    printf '%s' "$OLD" >/tmp/stick/UserSettingsCode
    (cd /tmp/stick && sh -c "$setup")
    sync
    saw="$("$@" 2>&1 | tr '\n' ' ' | sed 's/ $//')"
    # The stick is pulled: from now on no write reaches it. Switched
    # without a flush, or the switch itself would write everything out.
    dmsetup suspend --nolockfs --noflush stick 2>/dev/null
    dmsetup load stick --table "0 $sectors flakey $loop 0 0 3600 1 drop_writes" 2>/dev/null
    dmsetup resume stick 2>/dev/null
    umount /tmp/stick
    dmsetup remove stick 2>/dev/null
    # Pulled after "saved", the stick needs no repair but of the dirty bit
    # (FAT's count of free clusters was written too).
    counted=right
    case "$fs" in fat*) fsck.vfat -n "$loop" 2>&1 | grep -q "Free cluster summary wrong" && counted=wrong ;; esac
    repair "$fs" "$loop"
    mount -t "$(driver "$fs")" "$loop" /tmp/stick
    after="$(what_is /tmp/stick/UserSettingsCode)"
    beside="$(strays)"
    others=""
    [ -e /tmp/stick/other-name ] && others="$(what_is /tmp/stick/other-name)"
    umount /tmp/stick
    losetup -d "$loop"
    if [ "$after" = "$expect" ] && [ -z "$beside" ] && { [ -z "$others" ] || [ "$others" = "$expect" ]; } \
        && { [ "$expect" = old ] || [ "$counted" = right ]; }; then
        echo "ok: $fs, $label: $after"
        passed=$((passed + 1))
    else
        echo "FAIL: $fs, $label: the file came back $after (expected $expect); the program said: $saw;" \
            "beside it: ${beside:-nothing}; its other name: ${others:-none}; free clusters counted $counted;" \
            "fsck said: $(tr '\n' ' ' </tmp/fsck.log | cut -c1-400)"
        failed=$((failed + 1))
    fi
}

for fs in $STICK_FILE_SYSTEMS; do
    size="$(size_of "$fs")"
    row "$fs" "$size" "control: a plain write, no sync" : old \
        sh -c 'printf "%s" "written, never synced" >/tmp/stick/UserSettingsCode'
    row "$fs" "$size" "saved over the old file" : new "$probe" /tmp/stick/UserSettingsCode
    row "$fs" "$size" "saved as a new file" 'rm UserSettingsCode' new "$probe" /tmp/stick/UserSettingsCode
    case "$fs" in fat* | exfat) ;; *)
        row "$fs" "$size" "in place (a second link)" 'ln UserSettingsCode other-name' new \
            "$probe" /tmp/stick/UserSettingsCode ;;
    esac
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
