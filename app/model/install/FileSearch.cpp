#include "FileSearch.h"

#include <QDir>

#include <spdlog/spdlog.h>

FileSearch::FileSearch(QString pattern, FileSearchOptions options, const std::atomic<bool> *cancel)
    : m_pattern(QDir::cleanPath(pattern))
    , m_options(std::move(options))
    , m_cancel(cancel)
{
}

FileSearchResult FileSearch::findFileUnder(const QString &root) const
{
    FileSearchResult result;
    const QFileInfo rootInfo(root);
    if (!rootInfo.isDir()) {
        SPDLOG_DEBUG("[rp] search folder does not exist: {}", root.toStdString());
        return result;
    }
    const QString rootPath = rootInfo.absoluteFilePath();
    findFileRecursive(rootPath, rootPath, result, 0);
    return result;
}

bool FileSearch::pathMatches(const QString &root, const QFileInfo &file) const
{
    const QString relative = QDir::cleanPath(QDir(root).relativeFilePath(file.absoluteFilePath()));
    const Qt::CaseSensitivity cs = m_options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return m_options.exactMatch ? relative.compare(m_pattern, cs) == 0 : relative.contains(m_pattern, cs);
}

bool FileSearch::findFileRecursive(const QString &root, const QString &current,
                                   FileSearchResult &result, int depth) const
{
    if ((m_options.maxDepth >= 0 && depth > m_options.maxDepth)
        || (m_cancel && m_cancel->load()) || !QFileInfo(current).isDir())
        return false;

    const QDir folder(current);
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        if ((m_options.filter && !m_options.filter(file)) || !pathMatches(root, file))
            continue;
        result.found = true;
        result.absolutePath = file.absoluteFilePath();
        result.relativePath = QDir::cleanPath(QDir(root).relativeFilePath(result.absolutePath));
        result.size = file.size();
        result.lastModified = file.lastModified();
        return true;
    }

    const Qt::CaseSensitivity cs = m_options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto subfolders = folder.entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo &subfolder : subfolders) {
        if (m_options.excludedDirs.contains(subfolder.fileName(), cs))
            continue;
        if (findFileRecursive(root, subfolder.absoluteFilePath(), result, depth + 1))
            return true;
    }
    return false;
}
