#include "RuntimeException.h"

namespace framework {

// The base keeps the message as UTF-8 for what(), m_message unconverted.
RuntimeException::RuntimeException(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{ }

} // namespace framework
