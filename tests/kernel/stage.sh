#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Runs a job of tests/ (its path there) inside a small VM on Debian 12's own
# kernel, for what this machine's kernel lacks (vfat, exFAT, device-mapper).
# The build folder and tests/ are shared read-only, results come back
# through a third share. QEMU emulates the processor (tcg): this machine's
# KVM runs only kernels made for it. Prints what the job printed and how
# long it took; fails with one line when the kernel, QEMU or the archive is
# missing.
# Usage: stage.sh BUILD_DIR JOB   (JOB as kernel/power_cuts.sh)
set -euo pipefail
build="$(realpath "$1")"
job="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v qemu-system-x86_64 >/dev/null || { echo "FAIL: the real-kernel stage needs qemu-system-x86_64"; exit 1; }
"$here/image.sh" "$build/kernel-image"

out="$(mktemp -d)" work="$(mktemp -d)"
helper_pid=""
cleanup() {
    [ -n "$helper_pid" ] && kill "$helper_pid" 2>/dev/null
    rm -rf "$out" "$work"
}
trap cleanup EXIT
# A job with a host side (JOB.host.py: USB sticks plugged in and pulled
# out) gets a USB controller and QEMU's monitor, which its host side
# drives as the job asks through out/requests.
host_side="$here/../${job%.sh}.host.py" usb=()
if [ -x "$host_side" ]; then
    mkdir "$out/requests"
    usb=(-qmp "unix:$work/qmp.sock,server=on,wait=off" -device qemu-xhci,id=xhci)
fi
started=$SECONDS
# Bounded: a job that hangs ends with the machine.
timeout 900 qemu-system-x86_64 -accel tcg,thread=multi -cpu max -m 3G -smp 2 \
    -nographic -no-reboot -monitor none -serial file:"$out/console" "${usb[@]}" \
    -kernel "$build/kernel-image/vmlinuz" -initrd "$build/kernel-image/initrd.img" \
    -append "root=/dev/vda ro console=ttyS0 init=/stage-init panic=-1 quiet job=$job" \
    -drive "file=$build/kernel-image/rootfs.img,if=virtio,format=raw,snapshot=on" \
    -virtfs "local,path=$build,mount_tag=build,security_model=none,readonly=on" \
    -virtfs "local,path=$here/..,mount_tag=job,security_model=none,readonly=on" \
    -virtfs "local,path=$out,mount_tag=out,security_model=none" </dev/null &
qemu_pid=$!
if [ -x "$host_side" ]; then
    /usr/bin/python3 "$host_side" "$work/qmp.sock" "$out/requests" "$work" >"$work/host.log" 2>&1 &
    helper_pid=$!
fi
wait "$qemu_pid" || true
cat "$out/log" 2>/dev/null || true
if [ -n "$helper_pid" ] && ! kill -0 "$helper_pid" 2>/dev/null && [ -s "$work/host.log" ]; then
    echo "the host side said:"
    sed 's/^/    /' "$work/host.log"
fi
echo "the real-kernel stage ran $job in $((SECONDS - started)) s"
if [ ! -f "$out/status" ]; then
    echo "FAIL: the job did not finish; the machine's console ended with:"
    tail -n 20 "$out/console" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/^/    /'
    exit 1
fi
exit "$(cat "$out/status")"
