// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/DefaultReport.h"

#include <QString>
#include <QStringList>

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
        : m_previous(
            framework::DefaultReport::setReporter([this](const QString &className, const QString &message) {
                m_reports.push_back({className, message});
            }))
    { }
    ~ReportRecorder() { framework::DefaultReport::setReporter(std::move(m_previous)); }
    ReportRecorder(const ReportRecorder &) = delete;
    ReportRecorder &operator=(const ReportRecorder &) = delete;

    const QList<Report> &reports() const { return m_reports; }
    qsizetype count() const { return m_reports.size(); }
    const Report &last() const { return m_reports.constLast(); }

private:
    QList<Report> m_reports;
    framework::DefaultReport::Reporter m_previous;
};
