// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace framework {

class FolderItem;

// The platform's save dialog, modal over the active window.
class SaveFileDialog
{
public:
    using StandIn =
        std::function<std::shared_ptr<FolderItem>(const QString &mimeFilter, const QString &suggestedName)>;

    // Asks where to save, offering suggestedName and listing files of the
    // MIME type mimeFilter. Returns the confirmed file exactly as named (no
    // suffix is added), or none when the user cancels.
    static std::shared_ptr<FolderItem> getSaveFolderItem(const QString &mimeFilter,
                                                         const QString &suggestedName);

    // Lets tests answer in the dialog's place. Returns the previous stand-in;
    // an empty one restores the real dialog.
    static StandIn setStandInForTesting(StandIn replacement);
};

} // namespace framework
