// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// Reads the log the kernel's dm-log-writes target keeps of every write a
// disk was given, in the order the writes became durable, and plays a
// prefix of it onto a copy of the disk as it was when the log began: the
// disk as a power cut at that point would have left it.
//
//   replay-writes LOG              lists the entries: index, flags, mark
//   replay-writes LOG DISK LAST    writes entries 0..LAST onto DISK
//
// The log: a header block (magic, version, entry count, block size), then
// per entry a block holding where it wrote, how many blocks and its flags
// (a mark's text after them), followed by the written blocks themselves.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kMagic = 0x6a736677736872ULL;
constexpr std::uint64_t kFlush = 1 << 0;
constexpr std::uint64_t kFua = 1 << 1;
constexpr std::uint64_t kDiscard = 1 << 2;
constexpr std::uint64_t kMark = 1 << 3;

struct Header
{
    std::uint64_t magic;
    std::uint64_t version;
    std::uint64_t entries;
    std::uint32_t blockSize;
};

struct Entry
{
    std::uint64_t block;
    std::uint64_t blocks;
    std::uint64_t flags;
    std::uint64_t dataLength;
};

bool readAt(int fd, void *into, std::size_t size, std::uint64_t offset)
{
    return ::pread(fd, into, size, off_t(offset)) == ssize_t(size);
}

// A file descriptor closed at the end of its scope.
struct Descriptor
{
    int fd;
    explicit Descriptor(int opened)
        : fd(opened)
    { }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

int fail(const char *what)
{
    std::fprintf(stderr, "replay-writes: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 4)
        return fail("usage: replay-writes LOG [DISK LAST]");
    const Descriptor log(::open(argv[1], O_RDONLY | O_CLOEXEC));
    if (log.fd < 0)
        return fail("cannot open the log");
    Header header{};
    if (!readAt(log.fd, &header, sizeof header, 0) || header.magic != kMagic || header.blockSize < 512)
        return fail("not a dm-log-writes log");
    const bool listing = argc == 2;
    const Descriptor disk(listing ? -1 : ::open(argv[2], O_WRONLY | O_CLOEXEC));
    if (!listing && disk.fd < 0)
        return fail("cannot open the disk");
    const std::uint64_t last = listing ? header.entries : std::strtoull(argv[3], nullptr, 10);

    std::vector<char> block(header.blockSize);
    std::vector<char> data;
    std::uint64_t offset = header.blockSize; // the first entry follows the header block
    for (std::uint64_t index = 0; index < header.entries && index <= last; ++index) {
        if (!readAt(log.fd, block.data(), block.size(), offset))
            return fail("the log ends early");
        Entry entry{};
        std::memcpy(&entry, block.data(), sizeof entry);
        offset += header.blockSize;
        const bool hasData = !(entry.flags & kDiscard) && entry.blocks > 0;
        const std::uint64_t size = entry.blocks * header.blockSize;
        if (listing) {
            std::string mark;
            if (entry.flags & kMark)
                mark.assign(block.data() + sizeof entry,
                            std::min<std::size_t>(entry.dataLength, block.size() - sizeof entry));
            std::printf("%llu %s%s%s%s %s\n", static_cast<unsigned long long>(index),
                        entry.flags & kFlush ? "flush" : "", entry.flags & kFua ? "fua" : "",
                        entry.flags & kMark ? "mark" : "",
                        entry.flags & (kFlush | kFua | kMark) ? "" : "write", mark.c_str());
        } else if (hasData) {
            // A discard leaves what was there: no file system here reads
            // a discarded block back as anything it relies on.
            data.resize(size);
            if (!readAt(log.fd, data.data(), size, offset))
                return fail("the log ends inside a write");
            if (::pwrite(disk.fd, data.data(), size, off_t(entry.block * header.blockSize)) != ssize_t(size))
                return fail("cannot write the disk");
        }
        if (hasData)
            offset += size;
    }
    if (!listing && ::fsync(disk.fd) != 0)
        return fail("cannot sync the disk");
    return 0;
}
