// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "BindFileExport.h"

#include "BindSegment.h"

#include "framework/BinaryStream.h"
#include "framework/FolderItem.h"
#include "framework/RuntimeException.h"
#include "framework/SaveFileDialog.h"

using namespace Qt::StringLiterals;

namespace padbinder {

void BindFileExport::run()
{
    const std::shared_ptr<framework::FolderItem> file =
        framework::SaveFileDialog::getSaveFolderItem(kFileType, kSuggestedName);
    if (!file)
        return;

    const std::unique_ptr<framework::BinaryStream> stream = file->createBinaryFile(kFileType);
    if (!stream)
        throw framework::NilObjectException(
            u"Cannot create file %1:\n%2"_s.arg(file->nativePath(), file->lastError()));

    for (const BindSegment &segment : kBindSegments)
        stream->write(segment.text());
    stream->close();
}

} // namespace padbinder
