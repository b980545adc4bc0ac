// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "BindFileExport.h"

#include "BindSegment.h"

#include "framework/core/Platform.h"
#include "framework/core/RuntimeException.h"
#include "framework/files/BinaryStream.h"
#include "framework/files/FolderItem.h"

namespace padbinder {

void BindFileExport::run()
{
    // The platform's save dialog (a stand-in under test); empty when the
    // user cancels, and then nothing happens.
    const QString chosen = framework::Platform::current().askWhereToSave(kFileType, kSuggestedName);
    if (chosen.isEmpty())
        return;

    framework::FolderItem file(chosen);
    const std::unique_ptr<framework::BinaryStream> stream = file.createBinaryFile(kFileType);
    if (!stream)
        throw framework::NilObjectException(file.lastError());

    for (const BindSegment &segment : kBindSegments)
        stream->write(segment.text());
    stream->close();
}

} // namespace padbinder
