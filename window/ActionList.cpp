// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "ActionList.h"

namespace padbinder {

QString actionListText()
{
    // Built once: all fourteen drop-downs carry the same text.
    static const QString text = [] {
        QString built(u'\r');
        for (std::string_view action : kActions) {
            built += QLatin1StringView(action.data(), static_cast<qsizetype>(action.size()));
            built += u'\r';
        }
        built += u'\r';
        return built;
    }();
    return text;
}

} // namespace padbinder
