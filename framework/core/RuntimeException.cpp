// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "RuntimeException.h"

namespace framework {

RuntimeException::RuntimeException(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{ }

} // namespace framework
