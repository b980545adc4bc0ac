#include "PopupMenu.h"

#include "PropertySchema.h"
#include "PropertyValues.h"

namespace framework {

PopupMenu::PopupMenu(QWidget *parent)
    : QComboBox(parent)
    , Control(*this, PropertySchema::popupMenu())
{ }

QStringList PopupMenu::entriesOf(const QString &initialValue)
{
    QStringList entries = initialValue.split(u'\r');
    while (!entries.isEmpty() && entries.constLast().isEmpty())
        entries.removeLast();
    // An empty first piece is an entry of its own (a blank choice); the loop
    // above may have taken it only when the whole text is returns.
    if (entries.isEmpty() && !initialValue.isEmpty())
        entries.append(QString());
    return entries;
}

bool PopupMenu::applyOwnProperty(const Property &p)
{
    const QByteArray &key = p.key;
    if (key == "InitialValue") {
        clear();
        addItems(entriesOf(values::text(p)));
    } else if (key == "ListIndex") {
        setCurrentIndex(values::integer(p));
    } else {
        return false;
    }
    return true;
}

} // namespace framework
