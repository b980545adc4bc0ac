#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""A FUSE passthrough of ROOT at MOUNTPOINT that fails one chosen operation
once, as a failing disk or network file system would.

    faultfs.py ROOT MOUNTPOINT [--fail OP --errno NAME [--lose-data | --lose-reply]]

OP is one of create, write, fsync, flush, rename, fsyncdir. The first call
of OP fails with errno NAME (EIO, ENOSPC, EDQUOT, EACCES...); every other
call, and every call when --fail is not given, passes through to ROOT.
flush is what close() reports: with --lose-data the file's bytes are lost
first, as when a network file system's upload at close fails. With
--lose-reply a rename is done and then reported as failed, as when a
network file system's reply is lost on the way back. The file
system offers no unnamed temporary files (O_TMPFILE), as FUSE and NFS do
not. Runs in the foreground until unmounted."""

import argparse
import errno
import os
import sys

from fusepy import FUSE, FuseOSError, Operations


class FaultFS(Operations):
    def __init__(self, root, fail, error, lose_data, lose_reply):
        self.root = root
        self.lose_reply = lose_reply
        self.fail = fail
        self.error = error
        self.lose_data = lose_data
        self.writable = set()  # descriptors open for writing: a reader's close never fails

    def _real(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def _maybe_fail(self, op, fh=None):
        if op != self.fail or (fh is not None and fh not in self.writable):
            return
        self.fail = None  # once
        if self.lose_data:
            os.ftruncate(fh, 0)
        print(f"faultfs: failing {op} with {errno.errorcode[self.error]}", file=sys.stderr, flush=True)
        raise FuseOSError(self.error)

    def __call__(self, op, *args):
        try:
            return super().__call__(op, *args)
        except OSError as error:
            if isinstance(error, FuseOSError):
                raise
            raise FuseOSError(error.errno or errno.EIO)

    # The folders and names.
    def access(self, path, mode):
        if not os.access(self._real(path), mode):
            raise FuseOSError(errno.EACCES)

    def getattr(self, path, fh=None):
        st = os.lstat(self._real(path))
        return {key: getattr(st, key) for key in (
            "st_atime", "st_ctime", "st_gid", "st_mode", "st_mtime", "st_nlink", "st_size", "st_uid")}

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(self._real(path))

    def readlink(self, path):
        return os.readlink(self._real(path))

    def mkdir(self, path, mode):
        os.mkdir(self._real(path), mode)

    def rmdir(self, path):
        os.rmdir(self._real(path))

    def unlink(self, path):
        os.unlink(self._real(path))

    def rename(self, old, new):
        if self.lose_reply:
            os.rename(self._real(old), self._real(new))
        self._maybe_fail("rename")
        if not self.lose_reply:
            os.rename(self._real(old), self._real(new))

    def link(self, target, source):
        os.link(self._real(source), self._real(target))

    def symlink(self, target, source):
        os.symlink(source, self._real(target))

    def chmod(self, path, mode):
        os.chmod(self._real(path), mode)

    def chown(self, path, uid, gid):
        os.chown(self._real(path), uid, gid)

    def utimens(self, path, times=None):
        os.utime(self._real(path), times)

    def statfs(self, path):
        st = os.statvfs(self._real(path))
        return {key: getattr(st, key) for key in (
            "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_flag",
            "f_frsize", "f_namemax")}

    def fsyncdir(self, path, datasync, fh):
        self._maybe_fail("fsyncdir")
        return 0

    # The files.
    def create(self, path, mode, fi=None):
        self._maybe_fail("create")
        fh = os.open(self._real(path), os.O_WRONLY | os.O_CREAT | os.O_EXCL, mode)
        self.writable.add(fh)
        return fh

    def open(self, path, flags):
        fh = os.open(self._real(path), flags)
        if flags & (os.O_WRONLY | os.O_RDWR):
            self.writable.add(fh)
        return fh

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        self._maybe_fail("write", fh)
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        if fh is not None:
            os.ftruncate(fh, length)
        else:
            os.truncate(self._real(path), length)

    def fsync(self, path, datasync, fh):
        self._maybe_fail("fsync", fh)
        os.fsync(fh)

    def flush(self, path, fh):
        self._maybe_fail("flush", fh)
        return 0

    def release(self, path, fh):
        self.writable.discard(fh)
        os.close(fh)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root")
    parser.add_argument("mountpoint")
    parser.add_argument("--fail", choices=["create", "write", "fsync", "flush", "rename", "fsyncdir"])
    parser.add_argument("--errno", default="EIO")
    parser.add_argument("--lose-data", action="store_true")
    parser.add_argument("--lose-reply", action="store_true")
    args = parser.parse_args()
    ops = FaultFS(os.path.realpath(args.root), args.fail, getattr(errno, args.errno), args.lose_data,
                 args.lose_reply)
    FUSE(ops, args.mountpoint, foreground=True, nothreads=True, allow_other=True, default_permissions=True)


if __name__ == "__main__":
    main()
