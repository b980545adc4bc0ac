// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Startup.h"

#include "App.h"
#include "GamepadSupport.h"
#include "MenuBar1.h"
#include "SingleInstances.h"

#include "framework/core/DefaultReport.h"
#include "framework/core/ExceptionPolicy.h"
#include "framework/core/ObjectCreation.h"
#include "framework/core/RuntimeException.h"
#include "framework/runtime/Runtime.h"
#include "window/Window1.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace padbinder {

int MainRoutine(const char *programPath)
{
    // Named before the runtime starts: its messages, even the one when no
    // display opens, speak in the application's name.
    QCoreApplication::setApplicationName(u"padbinder"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(PADBINDER_VERSION));
    QGuiApplication::setDesktopFileName(u"io.github.padbinder"_s);
    framework::Runtime runtime(programPath);
    _Main(runtime);
    FinalRelease();
    return runtime.shutDown();
}

void _Main(framework::Runtime &runtime)
{
    try {
        runtime.initialize(&_Startup);
        runtime.runEventLoop();
    } catch (...) {
        // The runtime has seen it pass and will end the run with status 1.
        framework::DefaultReport::show(std::current_exception());
    }
}

void _Startup()
{
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
    _MakeDefaultView();
}

void _InitFileTypes()
{
    // The program declares no document types.
}

void _NewAppInstance()
{
    const std::shared_ptr<App> app = framework::New<App>();
    if (!app)
        throw framework::NilObjectException(u"The application object could not be created."_s);
    app->setMenuBar(instance::MenuBar1());
    framework::ExceptionPolicy::setApplication(app);
}

void _ApplicationAddMenuHandlers()
{
    // No menu handlers: Quit quits by itself, Edit is the framework's.
}

void _MakeDefaultView()
{
    const QPointer<Window1> window = instance::Window1();
    // The gamepads drive the window too, from after its first frame on.
    if (window)
        GamepadSupport::startAfterFirstFrame(*window);
}

void FinalRelease()
{
    instance::_implicitInstance.reset();
}

} // namespace padbinder
