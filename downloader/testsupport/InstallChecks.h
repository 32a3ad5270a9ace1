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

// True when the states follow the order of a run's phases: 1 (another version installed before
// the run), 2, 3, 4, 5, 11, 8; a phase may be skipped, none comes back.
inline bool statesInPhaseOrder(const std::vector<int> &states)
{
    static const std::vector<int> order{1, 2, 3, 4, 5, 11, 8};
    auto rank = [](int state) {
        return std::find(order.begin(), order.end(), state);
    };
    return std::is_sorted(states.begin(), states.end(),
                          [&](int a, int b) { return rank(a) < rank(b); });
}

} // namespace fetchrelay::testsupport
