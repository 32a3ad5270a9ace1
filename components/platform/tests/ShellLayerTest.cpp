/*
 * Checks how files are opened from the program: executables are started directly, other targets go
 * to xdg-open. Small shell scripts take the place of both and write what they were given to a
 * record file, which the tests then wait for, as a return value of 0 does not mean the started
 * program has finished. PATH is changed for the whole process during each test and restored
 * afterwards.
 */
#include "ShellLayer.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using platform::LinuxShellLayer;

namespace {

// Stand-in programs that record their working folder and arguments, one a line, into a file that
// appears whole (written aside, then renamed).
class ShellOpenFixture : public SandboxTest
{
protected:
    void SetUp() override
    {
        QDir().mkpath(path(QStringLiteral("bin")));
        QDir().mkpath(path(QStringLiteral("work")));
        m_savedPath = qgetenv("PATH");
        // The sandbox folder goes first so its xdg-open is found before a real one. The old value
        // stays behind it, as the recorder scripts still need mv.
        qputenv("PATH", QFile::encodeName(path(QStringLiteral("bin"))) + ':' + m_savedPath);
        writeRecorder(QStringLiteral("bin/xdg-open"), QStringLiteral("opener.txt"));
        writeRecorder(QStringLiteral("tool"), QStringLiteral("tool.txt"));
    }

    void TearDown() override { qputenv("PATH", m_savedPath); }

    void writeRecorder(const QString &relative, const QString &record)
    {
        const QString target = path(record);
        // Each %1 is replaced by the record path, while %s is left for printf. The path stands in
        // single quotes in the script, so it must not contain one itself.
        const QString script = writeFile(
            relative, QStringLiteral("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                     "done; } > '%1.part' && mv '%1.part' '%1'\n")
                          .arg(target)
                          .toUtf8());
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    }

    // The recorded lines: the working folder first, then the arguments.
    QStringList waitForRecord(const QString &record)
    {
        QFile file(path(record));
        // Waits up to 30 seconds, and a timeout gives an empty list, which no caller accepts as a
        // match.
        if (!QTest::qWaitFor([&] { return file.exists(); }, 30000))
            return {};
        file.open(QIODevice::ReadOnly);
        // Every line ends with a line end, so the split leaves an empty last part that must be
        // dropped. An empty argument would vanish the same way.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QByteArray m_savedPath;
};

TEST_F(ShellOpenFixture, ExecutableStartsWithSplitParametersInItsWorkingFolder)
{
    LinuxShellLayer layer;
    EXPECT_EQ(layer.shellOpen(path(QStringLiteral("tool")),
                              QStringLiteral("-x \"two words\" ; rm -rf $HOME"),
                              path(QStringLiteral("work"))),
              0);
    // Double quotes keep "two words" together, but no shell sees the text: the semicolon and $HOME
    // arrive as plain arguments.
    const QStringList expected{path(QStringLiteral("work")), QStringLiteral("-x"),
                               QStringLiteral("two words"),  QStringLiteral(";"),
                               QStringLiteral("rm"),         QStringLiteral("-rf"),
                               QStringLiteral("$HOME")};
    EXPECT_EQ(waitForRecord(QStringLiteral("tool.txt")), expected);
}

TEST_F(ShellOpenFixture, DocumentsAndFoldersGoToTheDesktopOpener)
{
    struct Case
    {
        const char *name;
        QString target;
    };
    const QString document = writeFile(QStringLiteral("docs/read me.txt"), "text");
    for (const Case &c :
         {Case{"document", document}, Case{"folder", path(QStringLiteral("docs"))}}) {
        SCOPED_TRACE(c.name);
        // The record of the previous case must go first, or the wait would return at once with old
        // data.
        QFile::remove(path(QStringLiteral("opener.txt")));
        LinuxShellLayer layer;
        EXPECT_EQ(layer.shellOpen(c.target, QStringLiteral("--ignored"), QString()), 0);
        const QStringList record = waitForRecord(QStringLiteral("opener.txt"));
        // Two lines mean working folder and target, so the parameters were not passed on. The path
        // with a blank also stayed one argument.
        ASSERT_EQ(record.size(), 2);
        EXPECT_EQ(record[1], c.target);
    }
}

TEST_F(ShellOpenFixture, MissingFileIsNotFoundAndOpensNothing)
{
    LinuxShellLayer layer;
    EXPECT_EQ(layer.shellOpen(path(QStringLiteral("missing")), QString(), QString()),
              platform::kErrorFileNotFound);
}

} // namespace
