// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "GuiPlatform.h"

using namespace Qt::StringLiterals;

namespace framework {

// Captures the display variables of the environment and derives from them which Qt plugin to ask
// for and what to say when none starts. Both rules work only on the values passed in. They test
// for emptiness, so a variable set to an empty string counts as unset.
GuiPlatform::Environment GuiPlatform::Environment::current()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
}

QByteArray GuiPlatform::preferred(const Environment &environment)
{
    // With only WAYLAND_DISPLAY set the answer is "wayland"; if DISPLAY is set as well, it is
    // empty.
    if (environment.qpaPlatform.isEmpty() && environment.display.isEmpty()
        && !environment.waylandDisplay.isEmpty())
        return QByteArrayLiteral("wayland");
    return {};
}

QString GuiPlatform::unavailableMessage(const QString &program, const Environment &environment)
{
    const QString prefix = program + u": cannot open a display: "_s;
    const QString advice = u"; run it from a desktop session, or without one as: xvfb-run "_s + program;
    // Checked first because an explicit plugin overrides the displays. The xvfb-run advice is left
    // out here: that tool supplies a DISPLAY, but QT_QPA_PLATFORM would still pick the same
    // plugin.
    if (!environment.qpaPlatform.isEmpty()) {
        return prefix
               + u"the Qt platform plugin \"%1\" could not be started (QT_QPA_PLATFORM=%1)"_s.arg(
                   QString::fromLocal8Bit(environment.qpaPlatform))
               + u"; unset QT_QPA_PLATFORM to use the session's display"_s;
    }
    if (!environment.display.isEmpty()) {
        return prefix
               + u"the X11 display \"%1\" does not answer (DISPLAY=%1)"_s.arg(
                   QString::fromLocal8Bit(environment.display))
               + advice;
    }
    if (!environment.waylandDisplay.isEmpty()) {
        return prefix
               + u"the Wayland display \"%1\" cannot be reached, or Qt's Wayland plugin is "
                 u"not installed (WAYLAND_DISPLAY=%1)"_s.arg(
                     QString::fromLocal8Bit(environment.waylandDisplay))
               + advice;
    }
    return prefix + u"no X11 or Wayland session found (DISPLAY and WAYLAND_DISPLAY are unset)"_s + advice;
}

} // namespace framework
