// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Applier.h"

#include "framework/core/RuntimeException.h"

#include <QByteArrayView>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <type_traits>
#include <vector>

namespace framework {

class ContentArea;
class Control;
class MenuBar;
class Picture;

// A top-level window of the program. Construction raises Layout, then
// CreateControls, then opens the window as its settings say. While open the
// window can be found by its full class name; closing it deletes it.
class Window : public QMainWindow
{
public:
    explicit Window(QString fullClassName);

    const QString &fullClassName() const { return m_fullClassName; }

    // The window constructor. If a step throws, the window is deleted and
    // the exception passes on; otherwise Qt owns the open window from then on
    // (deleted on close or at runtime exit), and everyone else watches it
    // through a QPointer, which clears when it goes.
    template<class W> static QPointer<W> construct(std::unique_ptr<W> window)
    {
        runConstruction(*window);
        return window.release();
    }

    // The open window with this full class name, or none.
    static Window *find(const QString &fullClassName);
    // Deletes every window of the program (runtime exit).
    static void closeAll();

    void setBackdrop(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture> &backdrop() const;

    void setMenuBarModel(std::shared_ptr<MenuBar> menuBar);
    const std::shared_ptr<MenuBar> &menuBarModel() const { return m_menuBar; }

    // Applies the window's settings block (decoded whole first, so a bad
    // block changes nothing).
    void applyProperties(QByteArrayView block);
    // The keys a window applies, and what each does.
    static const std::span<const Applier<Window>> kAppliers;

    // The area below the menu bar that holds the controls.
    ContentArea &contentArea() const { return *m_content; }

    // Adds a newly created control (whose parent is the content area) under
    // a name; finds a control by name and checks its kind.
    void addControl(const QString &name, Control &control);
    template<class T> T *control(const QString &name) const
    {
        static_assert(std::is_base_of_v<Control, T>, "a control kind");
        if (auto *typed = dynamic_cast<T *>(&findControl(name)))
            return typed;
        throw NilObjectException(
            QStringLiteral("The control \"%1\" is not of the kind asked for.").arg(name));
    }

protected:
    virtual void Layout();
    virtual void CreateControls();

    void closeEvent(QCloseEvent *event) override;

private:
    static const Applier<Window> kTable[];
    static void runConstruction(Window &window);
    Control &findControl(const QString &name) const;
    void applyTabOrder();
    void applyFrame();

    QString m_fullClassName;
    ContentArea *m_content;
    std::shared_ptr<MenuBar> m_menuBar;
    // The controls in the order they were added. They are children of the
    // content area, so they live exactly as long as the window.
    std::vector<Control *> m_controls;
    bool m_open = true;

    // Settings that take effect together once the block has been read.
    QSize m_contentSize{300, 300};
    QSize m_minimumSize{0, 0};
    QSize m_maximumSize{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    bool m_resizable = true;
    bool m_closeButton = true;
    bool m_minimizeButton = true;
    bool m_maximizeButton = true;
    bool m_menuBarVisible = true;
    bool m_visible = true;
    bool m_fullScreen = false;
};

} // namespace framework
