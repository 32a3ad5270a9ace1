/*
 * Builds the absolute path by trimming, joining and cleaning, then tests the result first as text
 * and then on disk, so a refusal at any stage gives nullopt.
 */
#include "RepairPaths.h"

#include "ConfinedPath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

} // namespace

std::optional<ServerPath> confineServerPath(const QString &installDir, const QString &serverPath)
{
    if (installDir.isEmpty())
        return std::nullopt;
    const QString base = QDir::cleanPath(QFileInfo(installDir).absoluteFilePath());

    // Both loops stop where the ends meet, so a path made of separators alone becomes empty.
    // "\data\a.pak" becomes "data\a.pak".
    int first = 0;
    int last = serverPath.size();
    while (first < last && isSeparator(serverPath.at(first)))
        ++first;
    while (last > first && isSeparator(serverPath.at(last - 1)))
        --last;
    const std::optional<std::string> joined =
        Util::SafeJoin(base.toStdString(), serverPath.mid(first, last - first).toStdString());
    if (!joined)
        return std::nullopt;

    const QString candidate = QDir::cleanPath(QString::fromStdString(*joined));
    // The trailing slash keeps a sibling out: with base "/games/a", "/games/ab/x" does not start
    // with "/games/a/".
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (candidate.size() <= prefix.size() || !candidate.startsWith(prefix)
        || hasControlCharacter(candidate))
        return std::nullopt;

    // Every folder between the install folder and the last component must be a real folder.
    for (int slash = candidate.indexOf(QLatin1Char('/'), prefix.size()); slash > 0;
         slash = candidate.indexOf(QLatin1Char('/'), slash + 1)) {
        // The search starts behind the prefix, so the install folder itself may be a link. The
        // last component has no slash after it and is tested below.
        if (QFileInfo(candidate.left(slash)).isSymLink())
            return std::nullopt;
    }
    return ServerPath{candidate, QFileInfo(candidate).isSymLink()};
}
