// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArrayView>

#include <cstddef>

namespace padbinder {

// The settings blocks of Window1 and its controls, encoded when the program
// is built (encode-window-blocks writes them from Window1Properties), so
// that a start only decodes them. Labels and drop-downs are by their pair's
// place in kControlPairs.
class Window1Blocks
{
public:
    static QByteArrayView window();
    static QByteArrayView label(std::size_t pair);
    static QByteArrayView popupMenu(std::size_t pair);
    static QByteArrayView bevelButton();
};

} // namespace padbinder
