// Copies of the bus peer running under the title's executable names; killed when the holder goes.
#pragma once

#include "BusPeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class PeerCopies
{
public:
    ~PeerCopies()
    {
        for (auto &process : m_processes) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

    // Places a copy of the bus peer at `file` (once) and starts it serving; its pid.
    quint32 start(const QString &file)
    {
        if (!QFileInfo::exists(file)) {
            QDir().mkpath(QFileInfo(file).path());
            EXPECT_TRUE(QFile::copy(BusPeer::program(), file));
        }
        auto process = std::make_unique<QProcess>();
        process->start(file, {QStringLiteral("--serve")});
        EXPECT_TRUE(process->waitForStarted(10000));
        const auto pid = static_cast<quint32>(process->processId());
        m_processes.push_back(std::move(process));
        return pid;
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
