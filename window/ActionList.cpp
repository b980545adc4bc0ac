#include "ActionList.h"

namespace padbinder {

QString actionListText()
{
    QString text(u'\r');
    for (std::string_view action : kActions) {
        text += QLatin1StringView(action.data(), static_cast<qsizetype>(action.size()));
        text += u'\r';
    }
    text += u'\r';
    return text;
}

} // namespace padbinder
