#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Builds, once per folder, what the real-kernel stage boots: Debian 12's own
# kernel, a small initrd, and a root file system image (debootstrap's
# minbase with the libraries the program links and the tools of the
# tests), whose /stage-init mounts the shares and runs the job it is named.
# Usage: image.sh DIR   (DIR/vmlinuz, DIR/initrd.img, DIR/rootfs.img)
set -euo pipefail
dir="$1"
here="$(dirname "${BASH_SOURCE[0]}")"
mkdir -p "$dir"
# Built again when this script or the init it bakes in has changed.
recipe="$(cat "$here/image.sh" "$here/stage-init" | sha256sum | cut -d' ' -f1)"
if [ -f "$dir/rootfs.img" ] && [ -f "$dir/vmlinuz" ] && [ -f "$dir/initrd.img" ] \
    && [ "$(cat "$dir/recipe" 2>/dev/null)" = "$recipe" ]; then
    exit 0
fi
started=$SECONDS
cannot() { echo "FAIL: the real-kernel stage cannot build its image: $*"; exit 1; }
for tool in debootstrap mkfs.ext4 apt-get chroot; do
    command -v "$tool" >/dev/null || cannot "$tool is missing"
done

root="$dir/root"
cleanup() { umount "$root/proc" 2>/dev/null || true; rm -rf "$root"; }
trap cleanup EXIT
rm -rf "$root" "$dir/rootfs.img"
mirror=http://deb.debian.org/debian
packages=udev,kmod,initramfs-tools,util-linux,dmsetup,e2fsprogs,dosfstools,exfatprogs,xfsprogs,btrfs-progs
packages+=,libqt6widgets6,libqt6test6,libsdl2-2.0-0,libattr1,libacl1,libxcb1,strace,xvfb,libxtst6
# A desktop's mounting of USB sticks: udisks2 on the system bus.
packages+=,udisks2,dbus
debootstrap --variant=minbase --include="$packages" bookworm "$root" "$mirror" >"$dir/debootstrap.log" 2>&1 \
    || cannot "debootstrap from $mirror failed: $(tail -n1 "$dir/debootstrap.log")"

# The kernel is in the security suite: the package linux-image-amd64
# depends on, as this machine's package lists name it.
kernel="$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ {print $2; exit}')"
[ -n "$kernel" ] || cannot "no kernel package named by linux-image-amd64 (run apt-get update)"
# Package lists a day old may name a kernel the archive no longer has.
(cd "$root/tmp" && { apt-get download "$kernel" || { apt-get update -qq && apt-get download "$kernel"; }; } \
    >"$dir/download.log" 2>&1) || cannot "cannot download $kernel: $(tail -n1 "$dir/download.log")"
# A small initrd: the modules the root needs, and no others.
echo MODULES=list >"$root/etc/initramfs-tools/conf.d/stage"
printf '%s\n' virtio_pci virtio_blk ext4 >>"$root/etc/initramfs-tools/modules"
mount -t proc proc "$root/proc"
chroot "$root" sh -c 'dpkg -i /tmp/linux-image-*.deb' >"$dir/kernel.log" 2>&1 \
    || cannot "the kernel did not install: $(tail -n1 "$dir/kernel.log")"
umount "$root/proc"
rm -f "$root"/tmp/*.deb
cp "$root"/boot/vmlinuz-* "$dir/vmlinuz"
cp "$root"/boot/initrd.img-* "$dir/initrd.img"

mkdir -p "$root/build" "$root/job" "$root/out"
install -m 755 "$here/stage-init" "$root/stage-init"
mkfs.ext4 -q -d "$root" "$dir/rootfs.img" 3G || cannot "mkfs.ext4 -d failed"
echo "$recipe" >"$dir/recipe"
echo "the real-kernel image ($kernel) was built in $((SECONDS - started)) s"
