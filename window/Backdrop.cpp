// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Backdrop.h"

#include "framework/core/RuntimeException.h"
#include "framework/files/FolderItem.h"
#include "framework/files/Picture.h"

using namespace Qt::StringLiterals;
using framework::FolderItem;
using framework::NilObjectException;

namespace padbinder {
namespace {
// Shared by all calls to p() and null until a load has succeeded. It holds its own reference, so
// the picture outlives the callers that asked for it.
std::shared_ptr<const framework::Picture> g_cachedPicture;
}

// Goes up two levels and down one: an executable at app/bin/program gives app/Resources. A missing
// step on the way up throws, while the result of the last lookup is returned as it is, even if
// null.
std::shared_ptr<FolderItem> ResourcesFolder()
{
    const std::shared_ptr<FolderItem> executable = FolderItem::executable();
    if (!executable)
        throw NilObjectException(u"The program cannot find its own executable."_s);
    const std::shared_ptr<FolderItem> programFolder = executable->parent();
    if (!programFolder)
        throw NilObjectException(u"The program's folder cannot be found."_s);
    const std::shared_ptr<FolderItem> installFolder = programFolder->parent();
    if (!installFolder)
        throw NilObjectException(u"The folder above %1 cannot be found."_s.arg(programFolder->nativePath()));
    return installFolder->child(u"Resources"_s);
}

std::shared_ptr<const framework::Picture> p()
{
    if (g_cachedPicture)
        return g_cachedPicture;
    // The two lookups differ on purpose of the caller: no resources folder means no picture, but a
    // null file item throws.
    const std::shared_ptr<FolderItem> resources = ResourcesFolder();
    if (!resources)
        return nullptr;
    const std::shared_ptr<FolderItem> file = resources->child(u"p.png"_s);
    if (!file)
        throw NilObjectException(u"The backdrop picture's file cannot be found."_s);
    // A null result leaves the cache empty, so the check at the top lets the next call through to
    // the file.
    g_cachedPicture = file->openAsPicture();
    return g_cachedPicture;
}

} // namespace padbinder
