// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The backdrop's decode alone, as the program does it (framework::Picture,
// a QPixmap load), for callgrind to count: bench/startup runs it with
// --toggle-collect=decode_backdrop. Qt's image plugins are loaded first by
// a one-pixel picture, so that only the decode of p.png is counted.
// Usage: backdrop-decode [PICTURE]   (default: the build's Resources/p.png)
#include "framework/files/Picture.h"

#include <QApplication>
#include <QDir>

extern "C" __attribute__((noinline)) bool decode_backdrop(const QString &path)
{
    return framework::Picture::open(path) != nullptr;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QPixmap warm;
    warm.loadFromData(
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAC"
                               "hwGA60e6kgAAAABJRU5ErkJggg=="));
    const QString path =
        argc > 1
            ? QString::fromLocal8Bit(argv[1])
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Resources/p.png"));
    return decode_backdrop(path) ? 0 : 1;
}
