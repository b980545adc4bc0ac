#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""The host's side of the real-kernel stage's USB sticks (usb_sticks.sh):
makes stick images (one partition from 1 MiB, as sticks are sold), plugs
them into the machine's USB controller and pulls them out through QEMU's
monitor (QMP), and checks what a pulled stick holds with the host's own
tools (fsck -n; mtools for FAT, exFAT's FUSE driver for exFAT), as the
job asks: one request a file in REQUESTS (NNN.req), answered beside it
(NNN.ans). A pull can be asked for ahead ("pull-in NAME SECONDS"), for a
stick pulled while the job cannot ask (its program blocked in a save);
"pulled NAME" answers how that went, once it has. Ends when QEMU does.

    usb_sticks.host.py QMP_SOCKET REQUESTS WORK_DIR
"""

import hashlib
import json
import os
import select
import shlex
import socket
import subprocess
import sys
import tempfile
import time

MIB = 1024 * 1024
STICK_MIB = 64
TYPES = {"fat32": 0x0C, "exfat": 0x07}  # the MBR's partition types, as sold


class Monitor:
    """QEMU's monitor: commands answered in turn, events kept until asked
    for."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX)
        for _ in range(600):
            try:
                self.sock.connect(path)
                break
            except OSError:
                time.sleep(0.1)
        self.buffer = b""
        self.events = []
        self.read(60)  # the greeting
        self.command("qmp_capabilities")

    def read(self, seconds):
        """The next message, or None after seconds."""
        deadline = time.monotonic() + seconds
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.sock], [], [], left)[0]:
                return None
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("QEMU's monitor closed")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def command(self, name, **arguments):
        self.sock.sendall((json.dumps({"execute": name, "arguments": arguments}) + "\n").encode())
        while True:
            reply = self.read(120)
            if reply is None:
                raise RuntimeError(f"{name}: no answer from QEMU in 120 s")
            if "event" in reply:
                self.events.append(reply)
            elif "error" in reply:
                raise RuntimeError(f"{name}: {reply['error'].get('desc')}")
            elif "return" in reply:
                return reply["return"]

    def wait_event(self, name, device, seconds=60):
        deadline = time.monotonic() + seconds
        while True:
            for event in self.events:
                if event["event"] == name and event.get("data", {}).get("device") == device:
                    self.events.remove(event)
                    return True
            left = deadline - time.monotonic()
            message = self.read(left) if left > 0 else None
            if message is None:
                return False
            self.events.append(message)


def run(*command, text=True):
    return subprocess.run(command, capture_output=True, text=text, check=False)


def make(work, name, kind, label):
    image = os.path.join(work, name + ".img")
    part = os.path.join(work, name + ".part")
    with open(part, "wb") as f:
        f.truncate((STICK_MIB - 1) * MIB)
    made = run("mkfs.vfat", "-F", "32", "-n", label, part) if kind == "fat32" else run("mkfs.exfat", "-L", label, part)
    if made.returncode != 0:
        return f"FAIL: mkfs for {kind}: {made.stderr.strip() or made.stdout.strip()}"
    mbr = bytearray(512)
    sectors = (STICK_MIB - 1) * MIB // 512
    entry = bytes([0, 0xFE, 0xFF, 0xFF, TYPES[kind], 0xFE, 0xFF, 0xFF]) + (2048).to_bytes(4, "little") \
        + sectors.to_bytes(4, "little")
    mbr[446:462] = entry
    mbr[510:512] = b"\x55\xaa"
    with open(image, "wb") as disk, open(part, "rb") as partition:
        disk.write(mbr)
        disk.seek(MIB)
        while chunk := partition.read(MIB):
            disk.write(chunk)
    os.remove(part)
    return "made"


def partition_of(work, name):
    part = os.path.join(work, name + ".check")
    with open(os.path.join(work, name + ".img"), "rb") as disk, open(part, "wb") as out:
        disk.seek(MIB)
        while chunk := disk.read(MIB):
            out.write(chunk)
    return part


def check(work, name, file_name, digest):
    """The file whole and right, nothing beside it, and fsck -n finding no
    more than the dirty bit of a stick pulled without unmounting."""
    part = partition_of(work, name)
    with open(part, "rb") as f:
        boot = f.read(512)
    kind = "exfat" if boot[3:11] == b"EXFAT   " else "fat32"
    fsck = run("fsck.vfat", "-n", part) if kind == "fat32" else run("fsck.exfat", "-n", part)
    words = " ".join(fsck.stdout.split() + fsck.stderr.split())
    problems = [p for p in ("Free cluster summary wrong", "Orphaned", "lost", "corrupt", "ERROR", "bad")
                if p in words.replace("some data may be corrupt", "")]
    if kind == "fat32":
        listed = run("mdir", "-b", "-i", part, "::/").stdout.split()
        held = run("mtype", "-i", part, f"::/{file_name}", text=False).stdout if listed else b""
    else:
        # This machine's kernel has no exFAT: its FUSE driver, which wants a
        # block device.
        mount = tempfile.mkdtemp()
        loop = run("losetup", "--find", "--show", "--read-only", part).stdout.strip()
        mounted = run("mount.exfat-fuse", "-o", "ro", loop, mount) if loop else None
        if not mounted or mounted.returncode != 0:
            if loop:
                run("losetup", "-d", loop)
            return f"FAIL: the exFAT stick cannot be mounted on the host; fsck said: {words}"
        try:
            listed = ["::/" + entry for entry in os.listdir(mount)]
            with open(os.path.join(mount, file_name), "rb") as f:
                held = f.read()
        except OSError:
            held = b""
        finally:
            run("fusermount", "-u", mount)
            run("losetup", "-d", loop)
            os.rmdir(mount)
    os.remove(part)
    others = [entry for entry in listed if entry.rstrip("/").split("/")[-1] != file_name]
    got = hashlib.sha256(held).hexdigest()
    if got == digest and not others and not problems:
        return "whole"
    return (f"FAIL: {file_name} holds {len(held)} bytes, digest {got} (expected {digest}); "
            f"beside it: {others or 'nothing'}; fsck -n said: {words[:600]}")


def pull(monitor, name):
    monitor.command("device_del", id=name)
    if not monitor.wait_event("DEVICE_DELETED", name):
        return f"FAIL: {name} was not pulled out within 60 s"
    monitor.command("blockdev-del", **{"node-name": name})
    return "pulled"


def main():
    socket_path, requests, work = sys.argv[1:4]
    monitor = Monitor(socket_path)
    answered = set()
    timed = {}  # a stick to pull: when, by the monotonic clock
    waiting = {}  # a "pulled" request waiting for its stick: the request's file
    outcomes = {}  # a timed pull's outcome, by stick

    def answer_to(request, answer):
        temporary = os.path.join(requests, request[:-4] + ".tmp")
        with open(temporary, "w") as f:
            f.write(answer + "\n")
        os.rename(temporary, os.path.join(requests, request[:-4] + ".ans"))

    while True:
        for name, due in list(timed.items()):
            if time.monotonic() >= due:
                del timed[name]
                try:
                    outcomes[name] = pull(monitor, name)
                except EOFError:
                    return 0
                except Exception as error:
                    outcomes[name] = f"FAIL: the timed pull of {name}: {error}"
        for name, request in list(waiting.items()):
            if name in outcomes:
                del waiting[name]
                answer_to(request, outcomes.pop(name))
        for request in sorted(f for f in os.listdir(requests) if f.endswith(".req")):
            if request in answered:
                continue
            answered.add(request)
            with open(os.path.join(requests, request)) as f:
                words = shlex.split(f.read())
            try:
                verb, name = words[0], words[1]
                if verb == "make":
                    answer = make(work, name, words[2], " ".join(words[3:]))
                elif verb == "plug":
                    monitor.command("blockdev-add", driver="raw", **{"node-name": name},
                                    file={"driver": "file", "filename": os.path.join(work, name + ".img")})
                    monitor.command("device_add", driver="usb-storage", bus="xhci.0", drive=name, id=name,
                                    removable=True, serial=name)
                    answer = "plugged"
                elif verb == "pull":
                    answer = pull(monitor, name)
                elif verb == "pull-in":
                    timed[name] = time.monotonic() + float(words[2])
                    answer = "scheduled"
                elif verb == "pulled":
                    if name not in timed and name not in outcomes:
                        answer = f"FAIL: no pull of {name} was asked for ahead"
                    else:
                        waiting[name] = request
                        continue
                elif verb == "check":
                    answer = check(work, name, words[2], words[3])
                else:
                    answer = f"FAIL: no such request: {words}"
            except EOFError:
                return 0  # the machine is gone
            except Exception as error:  # told to the job, which fails on it
                answer = f"FAIL: {' '.join(words)}: {error}"
            answer_to(request, answer)
        time.sleep(0.05)


if __name__ == "__main__":
    sys.exit(main())
