// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLatin1StringView>
#include <Qt>

namespace framework {

// What the program relies on inside Qt's own file dialog (the one drawn
// with widgets), which Qt does not publish: how its sidebar is named, and
// the role under which a row of it holds its place (QUrlModel::UrlRole, a
// QUrl). Spelled here once; a Qt that changes them fails tst_savedialog and
// tst_gamepad, which reach every row of the sidebar.
struct QtFileDialogParts
{
    static constexpr QLatin1StringView kSidebar{"sidebar"};
    static constexpr int kPlaceRole = Qt::UserRole + 1;
};

} // namespace framework
