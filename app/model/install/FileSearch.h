// Finds the first file below a folder whose path relative to that folder matches a pattern.
//
// Dot-names are ordinary entries (a game's downloader state lives in ".dlstorage"); linked
// folders are not entered, so a link loop cannot make the search endless.
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct FileSearchOptions
{
    // Of the pattern match and of the folder exclusion.
    bool caseSensitive = false;
    // true: the relative path equals the pattern; false: it contains it.
    bool exactMatch = false;
    // Deepest folder level searched below the root (root = 0); negative: no limit.
    int maxDepth = -1;
    // Names of subfolders that are not entered, at any level.
    QStringList excludedDirs;
    // Extra test per file; absent: every file is tested.
    std::function<bool(const QFileInfo &)> filter;
};

struct FileSearchResult
{
    bool found = false;
    QString absolutePath; // "/" separators
    QString relativePath;
    qint64 size = 0;
    QDateTime lastModified;
};

class FileSearch
{
public:
    // `cancel` (may be null) is read before each folder; once set, the search ends not found.
    FileSearch(QString pattern, FileSearchOptions options, const std::atomic<bool> *cancel);

    // Searches below `root`; a missing root is logged and gives not found.
    FileSearchResult findFileUnder(const QString &root) const;

    // Whether the clean form of `file`'s path relative to `root` matches the pattern.
    bool pathMatches(const QString &root, const QFileInfo &file) const;

private:
    bool findFileRecursive(const QString &root, const QString &current, FileSearchResult &result,
                           int depth) const;

    QString m_pattern;
    FileSearchOptions m_options;
    const std::atomic<bool> *m_cancel;
};
