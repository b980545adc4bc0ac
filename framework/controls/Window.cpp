// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Window.h"

#include "ContentArea.h"
#include "Control.h"

#include "framework/menus/MenuBar.h"
#include "framework/menus/MenuBarView.h"
#include "framework/settings/PropertyBlock.h"
#include "framework/settings/PropertySchema.h"
#include "framework/settings/PropertyValues.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace framework {

using namespace values;

// Builds a window from its settings and controls, shows it, and keeps it findable until it closes.
// The two construction hooks run first; a settings block applied in one of them fills the stored
// sizes and flags, which applyFrame() then turns into window flags and size limits. Controls
// registered with addControl() serve both the lookup by name and the tab order, which is set once
// after the hooks. A menu bar has to be in place before the block is applied for MenuBarVisible to
// hide it.
Window::Window(QString fullClassName)
    : m_fullClassName(std::move(fullClassName))
    , m_content(new ContentArea(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(m_content);
}

// Runs on the finished object. Called from the Window constructor, the virtual calls would reach
// only the empty Layout() and CreateControls() of this class.
void Window::runConstruction(Window &window)
{
    window.Layout();
    window.CreateControls();
    window.applyTabOrder();
    // With Visible off the window stays hidden but still counts as open, so find() returns it.
    if (window.m_visible) {
        if (window.m_fullScreen)
            window.showFullScreen();
        else
            window.show();
    }
}

Window *Window::find(const QString &fullClassName)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        auto *window = dynamic_cast<Window *>(widget);
        if (window && window->m_open && window->m_fullClassName == fullClassName)
            return window;
    }
    return nullptr;
}

void Window::closeAll()
{
    // Collected first: deleting a window also deletes its popup menus, which
    // are top-level widgets of their own.
    std::vector<QPointer<Window>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = dynamic_cast<Window *>(widget))
            windows.emplace_back(window);
    }
    // If one delete takes another window with it, that window's pointer is null by now, and
    // deleting null does nothing.
    for (const QPointer<Window> &window : windows)
        delete window.data();
}

void Window::Layout() { }

void Window::CreateControls() { }

void Window::closeEvent(QCloseEvent *event)
{
    // WA_DeleteOnClose deletes the window later, from the event loop. Until then it is still a
    // top-level widget, and this flag keeps find() from returning it.
    m_open = false;
    QMainWindow::closeEvent(event);
}

void Window::setBackdrop(std::shared_ptr<const Picture> picture)
{
    m_content->setBackdrop(std::move(picture));
}

const std::shared_ptr<const Picture> &Window::backdrop() const
{
    return m_content->backdrop();
}

// QMainWindow owns the new view and disposes of the bar it replaces. With a null model nothing
// replaces the old bar, so it is deleted here, deferred so that a handler still running in it can
// return.
void Window::setMenuBarModel(std::shared_ptr<MenuBar> menuBar)
{
    m_menuBar = std::move(menuBar);
    if (m_menuBar)
        setMenuBar(new MenuBarView(m_menuBar, this));
    else if (QWidget *old = menuWidget())
        old->deleteLater();
}

// Sizes and flags are only stored, while the title and the back colour take effect at once.
// Maximums are capped at Qt's own limit: a MaxWidth of 20000000 becomes 16777215.
const Applier<Window> Window::kTable[] = {
    {"Width", [](Window &w, const Property &p) { w.m_contentSize.setWidth(integer(p)); }},
    {"Height", [](Window &w, const Property &p) { w.m_contentSize.setHeight(integer(p)); }},
    {"MinWidth", [](Window &w, const Property &p) { w.m_minimumSize.setWidth(integer(p)); }},
    {"MinHeight", [](Window &w, const Property &p) { w.m_minimumSize.setHeight(integer(p)); }},
    {"MaxWidth",
     [](Window &w, const Property &p) { w.m_maximumSize.setWidth(std::min(integer(p), QWIDGETSIZE_MAX)); }},
    {"MaxHeight",
     [](Window &w, const Property &p) { w.m_maximumSize.setHeight(std::min(integer(p), QWIDGETSIZE_MAX)); }},
    {"HasBackColor", [](Window &w, const Property &p) { w.m_content->setHasBackColor(flag(p)); }},
    {"BackColor", [](Window &w, const Property &p) { w.m_content->setBackColor(colour(p)); }},
    {"Title", [](Window &w, const Property &p) { w.setWindowTitle(text(p)); }},
    {"Visible", [](Window &w, const Property &p) { w.m_visible = flag(p); }},
    {"FullScreen", [](Window &w, const Property &p) { w.m_fullScreen = flag(p); }},
    {"MenuBarVisible", [](Window &w, const Property &p) { w.m_menuBarVisible = flag(p); }},
    {"CloseButton", [](Window &w, const Property &p) { w.m_closeButton = flag(p); }},
    {"Resizeable", [](Window &w, const Property &p) { w.m_resizable = flag(p); }},
    {"MaximizeButton", [](Window &w, const Property &p) { w.m_maximizeButton = flag(p); }},
    {"MinimizeButton", [](Window &w, const Property &p) { w.m_minimizeButton = flag(p); }},
};

const std::span<const Applier<Window>> Window::kAppliers = kTable;

void Window::applyProperties(QByteArrayView block)
{
    const std::vector<Property> properties = PropertyBlock::decode(block, PropertySchema::window());
    for (const Property &p : properties) {
        // A key the schema applies and the table does not is caught by
        // tst_appliers, in every build.
        if (!PropertySchema::window().ignores(p.key))
            applyFrom(kAppliers, *this, p);
    }
    // Comes after the loop because the settings depend on each other, and the block may give them
    // in any order.
    applyFrame();
}

void Window::applyFrame()
{
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowCloseButtonHint, m_closeButton);
    flags.setFlag(Qt::WindowMinimizeButtonHint, m_minimizeButton);
    // A fixed-size window gets no maximize button, even with MaximizeButton on.
    flags.setFlag(Qt::WindowMaximizeButtonHint, m_maximizeButton && m_resizable);
    flags.setFlag(Qt::MSWindowsFixedSizeDialogHint, !m_resizable);
    // Qt hides a visible window when its flags change. During construction this does no harm, as
    // runConstruction() shows the window only afterwards.
    setWindowFlags(flags);

    if (m_resizable) {
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        m_content->setMinimumSize(m_minimumSize);
        m_content->setMaximumSize(m_maximumSize);
        m_content->resize(m_contentSize);
    } else {
        // The whole window, menu bar included, takes its fixed size from the
        // content area's.
        m_content->setFixedSize(m_contentSize);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    // The menu bar is shown with the window; only hiding it takes a call.
    if (QWidget *bar = menuWidget(); bar && !m_menuBarVisible)
        bar->hide();
}

void Window::addControl(const QString &name, Control &control)
{
    control.widget().setObjectName(name);
    m_controls.push_back(&control);
}

Control &Window::findControl(const QString &name) const
{
    // By the name it has now: a control's block may rename it.
    const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                    [&name](const Control *c) { return c->widget().objectName() == name; });
    // A missing name throws, so callers never get a null control. If two controls share a name,
    // the one added first is found.
    if (found == m_controls.end())
        throw NilObjectException(u"The window has no control named \"%1\"."_s.arg(name));
    return **found;
}

void Window::applyTabOrder()
{
    std::vector<Control *> controls = m_controls;
    // Sorts a copy, so m_controls keeps its order of adding. Equal indexes keep that order too: A,
    // B and C with indexes 2, 0 and 0 give B, C, A, linked as B to C, then C to A.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Control *a, const Control *b) { return a->tabIndex() < b->tabIndex(); });
    QWidget *previous = nullptr;
    for (Control *control : controls) {
        QWidget *widget = &control->widget();
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace framework
