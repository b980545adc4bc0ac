// The floor for start-up: padbinder's window written the plainest way with
// Qt (one QMainWindow, the same 29 widgets, texts and geometry set directly,
// the same menu bar and backdrop), ending at its first painted frame.
#include "FirstPaintQuitter.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

namespace {

struct Pair
{
    const char *caption;
    int labelLeft, labelTop, labelWidth, popupLeft, popupTop;
};

const Pair kPairs[] = {
    {"Right Trigger", 265, 44, 86, 265, 67}, {"A", 40, 0, 20, 10, 21},
    {"B", 127, 0, 20, 95, 21},               {"X", 40, 44, 20, 10, 67},
    {"Y", 127, 44, 20, 95, 67},              {"Left Bumper", 180, 0, 80, 180, 21},
    {"Right Bumper", 265, 0, 86, 265, 21},   {"Left Trigger", 180, 44, 80, 180, 67},
    {"Dpad Up", 272, 338, 58, 265, 361},     {"Dpad Down", 355, 338, 74, 349, 361},
    {"Dpad Left", 272, 384, 65, 265, 407},   {"Dpad Right", 355, 384, 74, 350, 407},
    {"Left Stick", 358, 0, 65, 350, 21},     {"Right Stick", 356, 44, 74, 350, 67},
};

const char *const kActions[] = {
    "", "Jump", "Reload", "Use", "Switch Guns", "Duck", "Spin", "Shove", "Shoot", "Flashlight Toggle",
    "Pull out pills/adrenaline", "Pull out moltov/pipe bomb", "Pull out Health Pack", "Vocalize",
    "Zoom In Scope", "Unlock All Achievements", "Spawn a tank", "Spawn a witch", "Spawn a hunter",
    "Spawn a spitter", "Spawn a smoker", "Spawn a charger", "Spawn a jockey", "Spawn a boomer",
    "Drop active pipebomb", "Drop active moltov", "Give pipebomb", "Give Moltov", "Give pills",
    "Give adrenaline", "Give Health pack", "Give pistol", "God Mode", "Infinite Ammo", "Noclip",
    "Delete Prop", "Change color-black", "Change color-red", "Change color-green", "Change color-blue",
    "Slow-Mo", "Fast-Mo", "Normal Speed", "Teleport Survivors Here", "Buddha", "Force panic event",
    "Force tank spawn", "Force witch spawn",
};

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
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawPixmap(0, 0, m_picture);
    }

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
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q")), &app, &QApplication::quit)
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
    QStringList actions;
    for (const char *action : kActions)
        actions.append(QString::fromLatin1(action));
    QPalette white = content->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    QComboBox *previous = nullptr;
    for (const Pair &pair : kPairs) {
        auto *popup = new QComboBox(content);
        popup->addItems(actions);
        popup->setGeometry(pair.popupLeft, pair.popupTop, 80, 23);
        auto *label = new QLabel(QString::fromLatin1(pair.caption), content);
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
