// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDir>
#include <QString>

namespace framework {

// Why a save did not happen: the step that failed, the system's code for
// the reason, the file as the user named it and the reason in words. Every
// failure of a save is described by one of these, so every report has the
// same shape, and code can tell one reason from another by its code.
struct SaveFailure
{
    enum class Step { Create, Write };

    Step step = Step::Create;
    // An errno on Linux, a system error code on Windows; 0 where the save
    // found the reason itself (a target that is not a regular file, one
    // that moved while it was saved, a stream already closed).
    int error = 0;
    QString path;
    QString reason;

    // "Cannot create file %1:\n%2" or "Cannot write file %1:\n%2", with the
    // native path and the reason.
    QString message() const
    {
        const QString shape = step == Step::Create ? QStringLiteral("Cannot create file %1:\n%2")
                                                   : QStringLiteral("Cannot write file %1:\n%2");
        return shape.arg(QDir::toNativeSeparators(path), reason);
    }
};

} // namespace framework
