/*
 * Replaces the download program with a shell script that leaves a record of its start. The test
 * places the script, has it started, waits on the pipe, and then reads the record or the process
 * id. The pipe carries the order: the script writes to it only after its record files are
 * complete.
 */
#include "AriaStandIn.h"

#include "ProcessUtil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace AriaStandIn {

namespace {
// The final exec keeps the shell's process id, so the recorded pid is that of the sleeping process
// and ending it leaves no child behind.
const QByteArray kScript = R"(#!/bin/sh
dir=$(dirname "$0")
rec="$dir/record"
mkdir -p "$rec"
for a; do case "$a" in --conf-path=*) conf="${a#--conf-path=}";; esac; done
printf '%s\n' "$@" > "$rec/args"
[ -n "$conf" ] && stat -c %a "$conf" > "$rec/mode" && cat "$conf" > "$rec/conf"
echo $$ > "$rec/pid"
echo started > "$dir/ready"
exec sleep 600
)";
} // namespace

void placeStandIn(const QString &folder, const QString &relative)
{
    const QString file = folder + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(file).path());
    QFile script(file);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kScript);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // mkfifo fails on an existing name, so a pipe left by an earlier placement is removed first.
    const QByteArray fifo = QFile::encodeName(folder + QStringLiteral("/ready"));
    ::unlink(fifo.constData());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
}

void waitReady(const QString &folder)
{
    QFile ready(folder + QStringLiteral("/ready"));
    // Opening a pipe for reading blocks until a writer opens it, and the read ends when the script
    // closes its side.
    ASSERT_TRUE(ready.open(QIODevice::ReadOnly));
    ready.readAll();
}

QByteArray record(const QString &folder, const char *name)
{
    QFile file(folder + QStringLiteral("/record/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

quint32 standInPid(const QString &folder)
{
    // A missing record gives 0.
    return record(folder, "pid").toUInt();
}

bool ends(quint32 pid)
{
    // Polls up to 1000 times at 10 ms, about ten seconds; the check after the loop still counts an
    // end during the last wait.
    for (int i = 0; i < 1000 && Util::isProcessRunning(pid); ++i)
        QTest::qWait(10);
    return !Util::isProcessRunning(pid);
}

} // namespace AriaStandIn
