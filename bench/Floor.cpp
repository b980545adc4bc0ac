// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The floor for start-up: padbinder's window written the plainest way with
// Qt (one QMainWindow, the same 29 widgets, texts and geometry set directly,
// the same menu bar and backdrop), ending at its first painted frame.
#include "FirstPaintQuitter.h"

// The program's data tables only: plain constants, no framework code.
#include "window/ActionList.h"
#include "window/ControlPair.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

namespace {

class Content : public QWidget
{
public:
    Content()
        : m_picture(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"))
                        .filePath(QStringLiteral("p.png")))
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        setFixedSize(439, 505);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawPixmap(0, 0, m_picture); }

private:
    QPixmap m_picture;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaintQuitter quitter(app);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Created By Pemberwick"));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint);
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q")), &app,
                    &QApplication::quit)
        ->setMenuRole(QAction::QuitRole);
    QMenu *edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Undo"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    edit->addSeparator();
    edit->addAction(QStringLiteral("Cu&t"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    edit->addAction(QStringLiteral("&Copy"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    edit->addAction(QStringLiteral("&Paste"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addAction(QStringLiteral("&Delete"));
    edit->addSeparator();
    edit->addAction(QStringLiteral("Select &All"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    for (QAction *action : edit->actions())
        action->setEnabled(false);

    auto *content = new Content;
    window.setCentralWidget(content);
    QStringList actions{QString()};
    for (std::string_view action : padbinder::kActions)
        actions.append(QString::fromLatin1(action.data(), qsizetype(action.size())));
    QPalette white = content->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    QComboBox *previous = nullptr;
    for (const padbinder::ControlPair &pair : padbinder::kControlPairs) {
        auto *popup = new QComboBox(content);
        popup->addItems(actions);
        popup->setGeometry(pair.popupLeft, pair.popupTop, 80, 23);
        auto *label =
            new QLabel(QString::fromLatin1(pair.caption.data(), qsizetype(pair.caption.size())), content);
        label->setGeometry(pair.labelLeft, pair.labelTop, pair.labelWidth, 23);
        label->setPalette(white);
        label->setBuddy(popup);
        if (previous)
            QWidget::setTabOrder(previous, popup);
        previous = popup;
    }
    auto *submit = new QPushButton(QStringLiteral("Submit"), content);
    submit->setGeometry(223, 471, 206, 22);
    submit->setFocusPolicy(Qt::NoFocus);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.show();
    return app.exec();
}
