// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The floor for start-up: padbinder's window written the plainest way with
// Qt and literal data, nothing of the program's (no settings blocks, no
// framework, no tables): one QMainWindow, a menu bar of the same eleven rows,
// a central widget that fills black and draws the same picture, fourteen
// labels and drop-downs placed with setGeometry, one push button. Quits at
// its first painted frame, so the ratio measures what padbinder's own layer
// costs.
#include "FirstPaintQuitter.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

namespace {

// Builds the whole window inside main from literal tables and leaves it to FirstPaintQuitter to
// end the event loop. Backdrop is the central widget and the parent of the labels, drop-downs and
// button, so their coordinates count from its top-left corner, not the window's. A row of Pair
// places one label and one drop-down, and the drop-downs share a single action list. The
// application object has to exist first, since the quitter, the widgets and the picture's path
// depend on it.
class Backdrop : public QWidget
{
public:
    // The path starts from the executable's folder, so the working directory doesn't matter. If
    // the load fails, the pixmap is null and only the black fill shows.
    Backdrop()
        : m_picture(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/p.png"))
    {
        // This size also decides the window's, through the layout constraint set in main. The
        // children fit inside it: the lowest, the button, ends at 471 + 22 = 493.
        setFixedSize(439, 505);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

// Drop-downs are all 80 by 23, so only their position is stored. For "A" the label spans 40 to 60
// and the drop-down 10 to 90, both centred on 50.
struct Pair
{
    const char *caption;
    int labelLeft, labelTop, labelWidth, popupLeft, popupTop;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Declared after app, so it is destroyed before it. As a filter on the application it sees the
    // paint events of every widget, whichever comes first.
    FirstPaintQuitter quitter(app);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Created By Pemberwick"));
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    // The only action connected to anything; the Edit actions carry just a caption and, for some,
    // a shortcut.
    file->addAction(QStringLiteral("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q")), &app,
                    &QApplication::quit);
    QMenu *edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")));
    edit->addSeparator();
    edit->addAction(QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")));
    edit->addAction(QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    edit->addAction(QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addAction(QStringLiteral("&Delete"));
    edit->addSeparator();
    edit->addAction(QStringLiteral("Select &All"), QKeySequence(QStringLiteral("Ctrl+A")));

    auto *content = new Backdrop;
    // The window takes ownership, so content and its children are deleted with it.
    window.setCentralWidget(content);
    // The empty first entry is what each drop-down shows at start, because a combo box selects
    // index 0 when items are added to an empty one.
    const QStringList actions{
        QString(),
        QStringLiteral("Jump"),
        QStringLiteral("Reload"),
        QStringLiteral("Use"),
        QStringLiteral("Switch Guns"),
        QStringLiteral("Duck"),
        QStringLiteral("Spin"),
        QStringLiteral("Shove"),
        QStringLiteral("Shoot"),
        QStringLiteral("Flashlight Toggle"),
        QStringLiteral("Pull out pills/adrenaline"),
        QStringLiteral("Pull out moltov/pipe bomb"),
        QStringLiteral("Pull out Health Pack"),
        QStringLiteral("Vocalize"),
        QStringLiteral("Zoom In Scope"),
        QStringLiteral("Unlock All Achievements"),
        QStringLiteral("Spawn a tank"),
        QStringLiteral("Spawn a witch"),
        QStringLiteral("Spawn a hunter"),
        QStringLiteral("Spawn a spitter"),
        QStringLiteral("Spawn a smoker"),
        QStringLiteral("Spawn a charger"),
        QStringLiteral("Spawn a jockey"),
        QStringLiteral("Spawn a boomer"),
        QStringLiteral("Drop active pipebomb"),
        QStringLiteral("Drop active moltov"),
        QStringLiteral("Give pipebomb"),
        QStringLiteral("Give Moltov"),
        QStringLiteral("Give pills"),
        QStringLiteral("Give adrenaline"),
        QStringLiteral("Give Health pack"),
        QStringLiteral("Give pistol"),
        QStringLiteral("God Mode"),
        QStringLiteral("Infinite Ammo"),
        QStringLiteral("Noclip"),
        QStringLiteral("Delete Prop"),
        QStringLiteral("Change color-black"),
        QStringLiteral("Change color-red"),
        QStringLiteral("Change color-green"),
        QStringLiteral("Change color-blue"),
        QStringLiteral("Slow-Mo"),
        QStringLiteral("Fast-Mo"),
        QStringLiteral("Normal Speed"),
        QStringLiteral("Teleport Survivors Here"),
        QStringLiteral("Buddha"),
        QStringLiteral("Force panic event"),
        QStringLiteral("Force tank spawn"),
        QStringLiteral("Force witch spawn"),
    };
    const Pair pairs[] = {
        {"Right Trigger", 265, 44, 86, 265, 67},
        {"A", 40, 0, 20, 10, 21},
        {"B", 127, 0, 20, 95, 21},
        {"X", 40, 44, 20, 10, 67},
        {"Y", 127, 44, 20, 95, 67},
        {"Left Bumper", 180, 0, 80, 180, 21},
        {"Right Bumper", 265, 0, 86, 265, 21},
        {"Left Trigger", 180, 44, 80, 180, 67},
        {"Dpad Up", 272, 338, 58, 265, 361},
        {"Dpad Down", 355, 338, 74, 349, 361},
        {"Dpad Left", 272, 384, 65, 265, 407},
        {"Dpad Right", 355, 384, 74, 350, 407},
        {"Left Stick", 358, 0, 65, 350, 21},
        {"Right Stick", 356, 44, 74, 350, 67},
    };
    // A copy of the content's palette with just the label text colour changed, so the captions
    // stand out against the dark backdrop.
    QPalette white = content->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    for (const Pair &pair : pairs) {
        auto *popup = new QComboBox(content);
        popup->addItems(actions);
        popup->setGeometry(pair.popupLeft, pair.popupTop, 80, 23);
        auto *label = new QLabel(QString::fromLatin1(pair.caption), content);
        label->setPalette(white);
        label->setGeometry(pair.labelLeft, pair.labelTop, pair.labelWidth, 23);
        label->setBuddy(popup);
        popup->setAccessibleName(label->text());
    }
    auto *submit = new QPushButton(QStringLiteral("Submit"), content);
    submit->setGeometry(223, 471, 206, 22);
    // Holds the window at its layout's size hint, which follows from the fixed-size content plus
    // the menu bar, so it can't be resized.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.show();
    // Painting happens in here, not in show(); the quit posted after the first paint makes exec
    // return 0.
    return app.exec();
}
