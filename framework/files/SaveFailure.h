// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDir>
#include <QString>

namespace framework {

// Why a save did not happen: the step that failed, the file as the user
// named it and the reason as the system gave it. Every failure of a save is
// described by one of these, so every report has the same shape.
struct SaveFailure
{
    enum class Step { Create, Write };

    Step step = Step::Create;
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
