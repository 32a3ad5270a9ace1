/*
 * Resolves names against the test's temporary folder and fills files there, creating parents
 * first.
 */
#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SandboxTest::path(const QString &relative) const
{
    return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
}

QString SandboxTest::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString filePath = path(relative);
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QFile file(filePath);
    // A short write counts as a failure too; it is recorded without ending the test, so the path
    // is still returned.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << filePath.toStdString();
    return filePath;
}
