// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// Writes the program's 30 real settings blocks as the fuzzer's seed corpus,
// each behind the byte that picks its kind. Usage: write-seeds FOLDER
#include "window/ControlPair.h"
#include "window/Window1Properties.h"

#include <QDir>
#include <QFile>

using padbinder::Window1Properties;

namespace {

bool write(const QString &folder, const QString &name, char kind, const QByteArray &block)
{
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(kind + block) == block.size() + 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = write(folder, QStringLiteral("Window1"), 0, Window1Properties::window());
    for (const padbinder::ControlPair &pair : padbinder::kControlPairs) {
        ok = ok && write(folder, Window1Properties::labelName(pair), 1, Window1Properties::label(pair));
        ok = ok
             && write(folder, Window1Properties::popupMenuName(pair), 2, Window1Properties::popupMenu(pair));
    }
    ok = ok && write(folder, QStringLiteral("BevelButton1"), 3, Window1Properties::bevelButton());
    return ok ? 0 : 1;
}
