// Checks of a finished install that the engine's tests share: the game folder's tree with each
// file's digest, and the order of a run's state codes.
#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <vector>

namespace fetchrelay::testsupport {

// Relative path to content digest ("dir" for a folder) of every entry below `root`, but the
// storage folder; empty when a file cannot be read.
inline QMap<QString, QByteArray> treeOf(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QDir(root).relativeFilePath(file);
        if (name == QLatin1String(".dlstorage") || name.startsWith(QLatin1String(".dlstorage/")))
            continue;
        if (it.fileInfo().isDir()) {
            tree[name] = "dir";
            continue;
        }
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        tree[name] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return tree;
}

// True when the states are exactly the run's `phases` in their order: each phase is seen (as one
// record or several in a row), none is skipped, none comes back and no other code comes. Only a
// first state 1 (another version was installed before the run) is left out of the comparison: it
// is sent as the process loads its state, before the client may be listening.
inline bool statesInPhaseOrder(const std::vector<int> &states, const std::vector<int> &phases)
{
    std::vector<int> seen;
    for (const int state : states) {
        if (seen.empty() ? state != 1 : seen.back() != state)
            seen.push_back(state);
    }
    return seen == phases;
}

} // namespace fetchrelay::testsupport
