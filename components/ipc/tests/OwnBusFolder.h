// A bus folder of the case's own, and the process's folder back afterwards.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

// ZORVA_RUNTIME_DIR names "bus" (mode 0700) in a fresh folder of the case (mode 0700) while the
// case runs: it sees only its own windows, and a case that opens the folder and the one above it
// to another user opens only its own. Afterwards the variable is as it was, also when the case
// pointed it elsewhere.
class OwnBusFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        const QByteArray bus = QFile::encodeName(m_folder.filePath(QStringLiteral("bus")));
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(bus)));
        ::chmod(QFile::encodeName(m_folder.path()).constData(), 0700);
        ::chmod(bus.constData(), 0700);
        ::setenv("ZORVA_RUNTIME_DIR", bus.constData(), 1);
    }
    void TearDown() override
    {
        if (m_saved.isNull())
            ::unsetenv("ZORVA_RUNTIME_DIR");
        else
            ::setenv("ZORVA_RUNTIME_DIR", m_saved.constData(), 1);
    }

private:
    const QByteArray m_saved = qgetenv("ZORVA_RUNTIME_DIR");
    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/zg-bus-case-XXXXXX")};
};
