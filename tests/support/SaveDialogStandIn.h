// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/core/Platform.h"

#include <QString>

// Answers the save dialog with a fixed path (or a cancel, for an empty one)
// and records what it was asked, for as long as it lives.
class SaveDialogStandIn
{
public:
    explicit SaveDialogStandIn(QString answer = {})
        : m_answer(std::move(answer))
        , m_standIn([this](framework::Platform &services) {
            services.askWhereToSave = [this](const QString &filter, const QString &suggestedName) {
                ++m_calls;
                m_filter = filter;
                m_suggestedName = suggestedName;
                return m_answer;
            };
        })
    { }

    void answer(const QString &path) { m_answer = path; }
    int calls() const { return m_calls; }
    const QString &filter() const { return m_filter; }
    const QString &suggestedName() const { return m_suggestedName; }

private:
    QString m_answer;
    int m_calls = 0;
    QString m_filter;
    QString m_suggestedName;
    framework::Platform::StandIn m_standIn;
};
