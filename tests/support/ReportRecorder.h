// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/core/Platform.h"

#include <QList>
#include <QString>

// Records default reports instead of showing a modal box, for as long as it
// lives.
class ReportRecorder
{
public:
    struct Report
    {
        QString className;
        QString message;
    };

    ReportRecorder()
        : m_standIn([this](framework::Platform &services) {
            services.report = [this](const QString &className, const QString &message) {
                m_reports.push_back({className, message});
            };
        })
    { }

    const QList<Report> &reports() const { return m_reports; }
    qsizetype count() const { return m_reports.size(); }
    const Report &last() const { return m_reports.constLast(); }

private:
    QList<Report> m_reports;
    framework::Platform::StandIn m_standIn;
};
