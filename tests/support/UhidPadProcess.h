// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

// A pad made through /dev/uhid (tests/kernel/UhidPad.cpp), in its own
// process so that its 250 reports a second are not the tested program's
// wakeups, driven by lines. The program is named by PADBINDER_UHID_PAD.
class UhidPadProcess
{
public:
    ~UhidPadProcess() { stop(); }

    static bool available()
    {
        return !qEnvironmentVariableIsEmpty("PADBINDER_UHID_PAD")
               && QFileInfo(QStringLiteral("/dev/uhid")).isWritable();
    }
    // Makes the pad (KIND [VERSION]); true once the kernel's driver has
    // started it.
    bool start(const QStringList &arguments)
    {
        m_process.setProgram(qEnvironmentVariable("PADBINDER_UHID_PAD"));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        return m_process.waitForStarted(5000) && line(10000) == "started";
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        tell("quit");
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    // "press triangle", "dpad right": sent at once, not when the event
    // loop next turns.
    void tell(const QByteArray &command)
    {
        m_process.write(command + '\n');
        m_process.waitForBytesWritten(1000);
    }
    // Reports sent since the pad started; -1 when it does not say.
    long long reports()
    {
        tell("count");
        const QByteArray said = line(5000);
        return said.startsWith("reports ") ? said.mid(8).toLongLong() : -1;
    }

private:
    QByteArray line(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_process.canReadLine() && waited.elapsed() < ms)
            m_process.waitForReadyRead(int(ms - waited.elapsed()));
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
};
