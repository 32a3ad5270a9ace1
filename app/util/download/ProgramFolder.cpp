/*
 * Resolves program names to paths below one folder, which is the application's own directory until
 * a non-empty override is stored in a function-local static.
 */
#include "ProgramFolder.h"

#include "FileNames.h"

#include <QCoreApplication>

namespace {

QString &testFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString ProgramFolder::path()
{
    return testFolder().isEmpty() ? QCoreApplication::applicationDirPath() : testFolder();
}

QString ProgramFolder::programPath(const QString &name)
{
    return path() + QLatin1Char('/') + platform::programFileName(name);
}

void ProgramFolder::setForTests(const QString &folder)
{
    testFolder() = folder;
}
