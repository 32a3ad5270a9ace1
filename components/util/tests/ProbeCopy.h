// Copies of the probe program (testprobe.cpp) at places a test chooses.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A copy of the probe program at `target`; its folder is created.
inline QString copyProbe(const QString &target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_TESTPROBE), target));
    QFile::setPermissions(target, QFile::permissions(QStringLiteral(ZG_TESTPROBE)));
    return target;
}

// What `program` prints with `arguments` and `environment`, once it ended by itself.
inline QStringList probeOutput(const QString &program, const QStringList &arguments,
                               const QProcessEnvironment &environment
                               = QProcessEnvironment::systemEnvironment())
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(program, arguments);
    EXPECT_TRUE(probe.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
}
