/* SPDX-FileCopyrightText: 2026 padbinder developers
 * SPDX-License-Identifier: MIT
 *
 * Preloaded into the real program: counts every system call of the save
 * that touches the folder named by KILL_POINTS_DIR (a path inside it, or a
 * descriptor open on it or on a file in it, the unnamed temporary file
 * included) and, at the call numbered KILL_POINTS_AT, kills the process with
 * SIGKILL before the call runs: what a crash or a power cut at that instant
 * leaves. With KILL_POINTS_AT unset nothing is killed; KILL_POINTS_LOG, when
 * set, gets one line per call: its number, its name and what it touched.
 *
 * The save's calls are numbered from its first: the main thread opening the
 * folder itself, where the new file is created. The file dialog reads the
 * folder before that, as often as its views happen to look (the target is
 * opened a varying number of times), and may read it from other threads;
 * those calls are logged as 0 and never killed, so that a number names the
 * same call of the save in every run. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long count; /* of the save's calls; 0 until the save begins */

static const char *folder(void)
{
    return getenv("KILL_POINTS_DIR");
}

static int inside(const char *path)
{
    const char *dir = folder();
    if (!dir || !path)
        return 0;
    const size_t length = strlen(dir);
    return strncmp(path, dir, length) == 0 && (path[length] == '\0' || path[length] == '/');
}

static int fdInside(int fd, char *target, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, size - 1);
    if (length < 0)
        return 0;
    target[length] = '\0';
    return inside(target);
}

static void point(const char *call, const char *what)
{
    const int mainThread = gettid() == getpid();
    if (mainThread && (count > 0 || (strstr(call, "open") && strcmp(what, folder()) == 0)))
        ++count;
    const long number = mainThread ? count : 0;
    const char *log = getenv("KILL_POINTS_LOG");
    if (log) {
        FILE *out = fopen(log, "a");
        if (out) {
            fprintf(out, "%ld %s %s\n", number, call, what);
            fclose(out);
        }
    }
    const char *at = getenv("KILL_POINTS_AT");
    if (at && number > 0 && atol(at) == number)
        raise(SIGKILL);
}

static void pathPoint(const char *call, const char *path)
{
    if (inside(path))
        point(call, path);
}

static void fdPoint(const char *call, int fd)
{
    char target[4096];
    if (fdInside(fd, target, sizeof target))
        point(call, target);
}

/* A path given relative to a folder's descriptor, as the *at calls take it. */
static void atPoint(const char *call, int dirfd, const char *path)
{
    if (!path || path[0] == '/' || dirfd == AT_FDCWD) {
        pathPoint(call, path);
        return;
    }
    char full[4096];
    if (!fdInside(dirfd, full, sizeof full))
        return;
    const size_t length = strlen(full);
    snprintf(full + length, sizeof full - length, "/%s", path);
    point(call, full);
}

#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

static mode_t modeOf(int flags, va_list arguments)
{
    /* O_CREAT and O_TMPFILE carry a mode; 0100 and 020000000 on Linux. */
    return (flags & 0100) || (flags & 020000000) == 020000000 ? (mode_t)va_arg(arguments, int) : 0;
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    pathPoint("open", path);
    return REAL("open", int (*)(const char *, int, ...))(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    pathPoint("open", path);
    return REAL("open64", int (*)(const char *, int, ...))(path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    atPoint("openat", dirfd, path);
    return REAL("openat", int (*)(int, const char *, int, ...))(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    atPoint("openat", dirfd, path);
    return REAL("openat64", int (*)(int, const char *, int, ...))(dirfd, path, flags, mode);
}

ssize_t write(int fd, const void *bytes, size_t size)
{
    fdPoint("write", fd);
    return REAL("write", ssize_t (*)(int, const void *, size_t))(fd, bytes, size);
}

ssize_t pwrite(int fd, const void *bytes, size_t size, off_t offset)
{
    fdPoint("pwrite", fd);
    return REAL("pwrite", ssize_t (*)(int, const void *, size_t, off_t))(fd, bytes, size, offset);
}

ssize_t pwrite64(int fd, const void *bytes, size_t size, off_t offset)
{
    fdPoint("pwrite", fd);
    return REAL("pwrite64", ssize_t (*)(int, const void *, size_t, off_t))(fd, bytes, size, offset);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    fdPoint("fallocate", fd);
    return REAL("fallocate", int (*)(int, int, off_t, off_t))(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off_t offset, off_t length)
{
    fdPoint("fallocate", fd);
    return REAL("fallocate64", int (*)(int, int, off_t, off_t))(fd, mode, offset, length);
}

int fchmod(int fd, mode_t mode)
{
    fdPoint("fchmod", fd);
    return REAL("fchmod", int (*)(int, mode_t))(fd, mode);
}

int ftruncate(int fd, off_t length)
{
    fdPoint("ftruncate", fd);
    return REAL("ftruncate", int (*)(int, off_t))(fd, length);
}

int ftruncate64(int fd, off_t length)
{
    fdPoint("ftruncate", fd);
    return REAL("ftruncate64", int (*)(int, off_t))(fd, length);
}

int fdatasync(int fd)
{
    fdPoint("fdatasync", fd);
    return REAL("fdatasync", int (*)(int))(fd);
}

int fsync(int fd)
{
    fdPoint("fsync", fd);
    return REAL("fsync", int (*)(int))(fd);
}

int close(int fd)
{
    fdPoint("close", fd);
    return REAL("close", int (*)(int))(fd);
}

int linkat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags)
{
    atPoint("linkat", newdirfd, newpath);
    return REAL("linkat", int (*)(int, const char *, int, const char *, int))(olddirfd, oldpath, newdirfd,
                                                                               newpath, flags);
}

int rename(const char *oldpath, const char *newpath)
{
    pathPoint("rename", newpath);
    return REAL("rename", int (*)(const char *, const char *))(oldpath, newpath);
}

int renameat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath)
{
    atPoint("renameat", newdirfd, newpath);
    return REAL("renameat", int (*)(int, const char *, int, const char *))(olddirfd, oldpath, newdirfd, newpath);
}

int renameat2(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned flags)
{
    atPoint("renameat2", newdirfd, newpath);
    return REAL("renameat2", int (*)(int, const char *, int, const char *, unsigned))(olddirfd, oldpath, newdirfd,
                                                                                      newpath, flags);
}

int unlink(const char *path)
{
    pathPoint("unlink", path);
    return REAL("unlink", int (*)(const char *))(path);
}

int unlinkat(int dirfd, const char *path, int flags)
{
    atPoint("unlinkat", dirfd, path);
    return REAL("unlinkat", int (*)(int, const char *, int))(dirfd, path, flags);
}
