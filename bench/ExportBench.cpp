// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// Submit from the button's Action to the bind file in place (dialog stood
// in), against the least any program can do to save the same file durably:
// create a temporary file, one write, fdatasync, rename, fsync the folder.
// Prints both medians and the ratio; alternates the two so that the disk's
// mood hits both alike.
#include "StoodInExport.h"

#include "export/BindSegment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

qint64 floorSave(const QByteArray &target, const QByteArray &bytes)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray temporary = target + ".tmp";
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fdatasync(fd) != 0
        || ::close(fd) != 0 || ::rename(temporary.constData(), target.constData()) != 0) {
        std::perror("floor save");
        std::exit(1);
    }
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0) {
        std::perror("floor folder sync");
        std::exit(1);
    }
    return timer.nsecsElapsed();
}

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(11, std::atoi(argv[1])) : 201;

    const StoodInExport exporter(QStringLiteral("export-bench-XXXXXX"));
    const QByteArray floorTarget =
        QFile::encodeName(QDir(exporter.folder()).filePath(QStringLiteral("floor")));
    const QByteArray bytes = padbinder::bindFileContent();

    std::vector<qint64> ours;
    std::vector<qint64> floor;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        exporter.press();
        ours.push_back(timer.nsecsElapsed());
        floor.push_back(floorSave(floorTarget, bytes));
    }
    if (QFileInfo(exporter.target()).size() != 1266) {
        std::fputs("the export did not write the bind file\n", stderr);
        return 1;
    }
    const double oursMedian = median(ours);
    const double floorMedian = median(floor);
    std::printf("export (button to file in place): median %.1f us over %d runs\n", oursMedian / 1000, runs);
    std::printf("floor (open, write, fdatasync, rename, fsync folder): median %.1f us\n", floorMedian / 1000);
    std::printf("ratio: %.2fx (goal: at most 1.2x)\n", oursMedian / floorMedian);
    return 0;
}
