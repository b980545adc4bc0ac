# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Sourced by the real-kernel stage's save jobs (power_cuts.sh,
# flush_points.sh), given the build folder: the save probe, the file
# systems a player saves to, and a stick's file system made, mounted and
# checked by the kernel's and the distribution's own tools.

probe="$1/tests/filesystems/save-probe"
. /job/filesystems/what_is.sh
export XDG_RUNTIME_DIR=/tmp DM_DISABLE_UDEV=1 # no udev daemon here: dmsetup makes the nodes
modprobe -a loop vfat exfat xfs btrfs
mkdir -p /tmp/stick
passed=0 failed=0

# What a stick may hold, each at the smallest size its mkfs accepts.
STICK_FILE_SYSTEMS="fat32 fat16 exfat ext4 xfs btrfs"
size_of() { case "$1" in xfs) echo 300 ;; btrfs) echo 128 ;; *) echo 48 ;; esac; }

# strays: what /tmp/stick holds beside the file, its second link and
# lost+found, on one line.
strays() { ls -A /tmp/stick | grep -vx -e UserSettingsCode -e other-name -e lost+found | tr '\n' ' '; }

# fresh FS SIZE_MB IMAGE: a new file system of that kind (fat32, fat16,
# exfat, ext4, xfs, btrfs) on IMAGE; mkfs's words in /tmp/mkfs.log.
fresh() {
    truncate -s 0 "$3" && truncate -s "${2}M" "$3"
    case "$1" in
    fat32) mkfs.vfat -F 32 "$3" ;;
    fat16) mkfs.vfat -F 16 "$3" ;;
    exfat) mkfs.exfat "$3" ;;
    *) "mkfs.$1" -q "$3" 2>/dev/null || "mkfs.$1" "$3" ;;
    esac >/tmp/mkfs.log 2>&1
}

# driver FS: the kernel's driver for it.
driver() { case "$1" in fat*) echo vfat ;; *) echo "$1" ;; esac; }

# repair FS DEVICE: fsck as after a power cut (repairing what it may);
# what it said in /tmp/fsck.log.
repair() {
    case "$1" in
    fat*) fsck.vfat -a "$2" ;;
    exfat) fsck.exfat -y "$2" ;;
    ext4) e2fsck -fy "$2" ;;
    xfs) xfs_repair "$2" ;;
    btrfs) btrfs check "$2" ;;
    esac >/tmp/fsck.log 2>&1
}
