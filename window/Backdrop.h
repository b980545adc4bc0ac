// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>

namespace framework {
class FolderItem;
class Picture;
} // namespace framework

namespace padbinder {

// The "Resources" folder beside the folder that holds the executable (or
// none). It need not exist.
std::shared_ptr<framework::FolderItem> ResourcesFolder();

// The window's backdrop picture, "p.png" in the resources folder. Loaded
// once: a picture that loaded is kept and returned from then on without
// touching the file; a failed load is not remembered, so the next call tries
// again. None when there is no picture to show.
std::shared_ptr<const framework::Picture> p();

} // namespace padbinder
