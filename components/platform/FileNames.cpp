#include "FileNames.h"

namespace platform {
namespace {

QString withoutSuffix(const QString &name, const QString &suffix)
{
    return name.endsWith(suffix, Qt::CaseInsensitive) ? name.left(name.size() - suffix.size())
                                                      : name;
}

} // namespace

QString programFileName(const QString &name)
{
    return withoutSuffix(name, QStringLiteral(".exe"));
}

QString libraryFileName(const QString &name)
{
    return QStringLiteral("lib") + withoutSuffix(name, QStringLiteral(".dll"))
           + QStringLiteral(".so");
}

} // namespace platform
