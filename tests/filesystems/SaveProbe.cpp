// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// save-probe PATH: presses Submit's export once with the save dialog
// answered by PATH, and prints what the user would have seen: "saved" (a
// save is silent), or the report's class and message. The filesystem tests
// run it on real mounts, as root or as another user; the code is the one
// that ships, the dialog and the report box the only stand-ins.
#include "export/BindFileExport.h"
#include "framework/core/ExceptionPolicy.h"
#include "framework/core/Platform.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: save-probe PATH\n");
        return 2;
    }
    QString path = QFile::decodeName(argv[1]);
    bool reported = false;
    const framework::Platform::StandIn person([&](framework::Platform &services) {
        services.askWhereToSave = [&](const QString &, const QString &) { return path; };
        services.report = [&](const QString &className, const QString &message) {
            reported = true;
            std::printf("%s: %s\n", qPrintable(className), qPrintable(message));
        };
    });
    framework::ExceptionPolicy::invoke([] { padbinder::BindFileExport::run(); });
    if (!reported)
        std::printf("saved\n");
    return 0;
}
