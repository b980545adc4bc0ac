// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "DisplayFailureGuard.h"

#include "GuiPlatform.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace framework {

// Holds back what is written to standard error while a guard lives: Qt's messages through a
// message handler, raw output by pointing the descriptor at a file in memory. The destructor puts
// both back and replays first the raw bytes, then the messages. A fatal message drops what was
// held, prints one line and ends the process. The state is static because the handler is a plain
// function.
DisplayFailureGuard::DisplayFailureGuard()
{
    s_previous = qInstallMessageHandler(&handle);
    std::fflush(stderr);
    const int held = ::memfd_create("held-stderr", MFD_CLOEXEC);
    // Without the memory file standard error stays as it is, and only Qt's messages are held.
    if (held < 0)
        return;
    s_stderr = ::dup(STDERR_FILENO);
    if (s_stderr >= 0)
        ::dup2(held, STDERR_FILENO);
    ::close(held);
}

DisplayFailureGuard::~DisplayFailureGuard()
{
    // What was written meanwhile goes out after all, in its order.
    QByteArray written;
    // Text still in stdio's buffer must reach the memory file before it is read back.
    std::fflush(stderr);
    if (restoreStderr(&written))
        std::fwrite(written.constData(), 1, size_t(written.size()), stderr);
    qInstallMessageHandler(s_previous);
    for (const Held &held : std::exchange(s_held, {})) {
        const QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                         held.category.constData());
        s_previous(held.type, context, held.message);
    }
}

bool DisplayFailureGuard::restoreStderr(QByteArray *written)
{
    if (s_stderr < 0)
        return false;
    char buffer[4096];
    for (off_t offset = 0;;) {
        // Reads from offset 0 on, wherever the writes left the descriptor's own position.
        const ssize_t count = ::pread(STDERR_FILENO, buffer, sizeof buffer, offset);
        if (count <= 0)
            break;
        written->append(buffer, count);
        offset += count;
    }
    ::dup2(s_stderr, STDERR_FILENO);
    ::close(std::exchange(s_stderr, -1));
    return true;
}

void DisplayFailureGuard::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        s_held.push_back({type, context.file, context.function, context.category, context.line, message});
        return;
    }
    QByteArray dropped;
    // Flushed before the switch, so buffered text is dropped too and does not precede the line.
    std::fflush(stderr);
    restoreStderr(&dropped);
    const QString line = GuiPlatform::unavailableMessage(QCoreApplication::applicationName(),
                                                         GuiPlatform::Environment::current());
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
    // Not exit(): the QApplication is half built, and nothing is saved.
    std::_Exit(1);
}

} // namespace framework
