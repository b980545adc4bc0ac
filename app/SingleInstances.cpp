// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SingleInstances.h"

#include "MenuBar1.h"

#include "export/BindFileExport.h"
#include "framework/core/ObjectCreation.h"
#include "framework/core/RuntimeException.h"
#include "window/Window1.h"

using namespace Qt::StringLiterals;

namespace padbinder::instance {

// Hands out the menu bar and the window, reusing what already exists. The bar is held here, while
// the window is looked up in the framework by class name at each request. A new window gets the
// bar as a callback, so the bar is fetched when that callback runs.
std::shared_ptr<padbinder::MenuBar1> _implicitInstance;

std::shared_ptr<padbinder::MenuBar1> MenuBar1()
{
    if (!_implicitInstance) {
        auto menuBar = framework::New<padbinder::MenuBar1>();
        if (!menuBar)
            throw framework::NilObjectException(u"The menu bar could not be created."_s);
        menuBar->Constructor();
        _implicitInstance = std::move(menuBar);
    }
    return _implicitInstance;
}

QPointer<padbinder::Window1> Window1()
{
    // The cast gives null both when no window is found and when the one found has another type;
    // either way a new one is built.
    if (auto *open =
            dynamic_cast<padbinder::Window1 *>(framework::Window::find(padbinder::Window1::kFullClassName)))
        return open;
    padbinder::Window1::Wiring wiring{
        [] { return std::shared_ptr<framework::MenuBar>(MenuBar1()); },
        &BindFileExport::run,
    };
    return framework::Window::construct(std::make_unique<padbinder::Window1>(std::move(wiring)));
}

} // namespace padbinder::instance
