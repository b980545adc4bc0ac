// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// 10,000 exports in one process (dialog stood in): peak RSS after the first
// 100 and after the last must differ by less than 1 MiB, and no file
// descriptor may be left open. Exits non-zero when either fails.
// Usage: export-soak [EXPORTS]
#include "StoodInExport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
        .size();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int exports = argc > 1 ? std::max(200, std::atoi(argv[1])) : 10000;

    const StoodInExport exporter(QStringLiteral("export-soak-XXXXXX"));
    exporter.press(); // the first export opens what any export needs
    const qsizetype descriptors = openDescriptors();
    long rssAfter100 = 0;
    for (int i = 1; i < exports; ++i) {
        exporter.press();
        if (i == 99)
            rssAfter100 = peakRssKiB();
    }
    const long rssAtEnd = peakRssKiB();
    const qsizetype descriptorsAtEnd = openDescriptors();
    const bool written = QFileInfo(exporter.target()).size() == 1266
                         && QDir(exporter.folder()).entryList(QDir::Files | QDir::Hidden).size() == 1;

    std::printf(
        "%d exports: peak RSS %ld KiB after 100, %ld KiB after the last (growth %ld KiB, limit 1024)\n",
        exports, rssAfter100, rssAtEnd, rssAtEnd - rssAfter100);
    std::printf("open file descriptors: %lld after the first export, %lld after the last\n",
                static_cast<long long>(descriptors), static_cast<long long>(descriptorsAtEnd));
    const bool ok = written && rssAtEnd - rssAfter100 < 1024 && descriptorsAtEnd == descriptors;
    std::puts(ok ? "soak: passed" : "soak: FAILED");
    return ok ? 0 : 1;
}
