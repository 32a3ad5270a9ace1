// Checks of a finished install that the engine's tests share: the game folder's tree with each
// file's digest, and the order of a run's state codes.
#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <iterator>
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

// True when the states follow the run's `phases` in their order and end in its last one: no
// state comes back and no other code comes. A phase other than the last may be missing: the one
// state forwarder reports the state current when it makes a record, so a phase that the run
// leaves quickly can be overtaken by the next one. The last phase, which the run ends or rests in,
// is never overtaken. A test that must see a phase holds the run in it and waits for its record.
// A first state 1 (another version was installed before the run) is left out as well: it is set
// as the run loads its state, right before state 2.
inline bool statesInPhaseOrder(const std::vector<int> &states, const std::vector<int> &phases)
{
    auto phase = phases.begin();
    bool started = false;
    for (const int state : states) {
        if (!started && state == 1)
            continue;
        started = true;
        if (phase != phases.begin() && *std::prev(phase) == state)
            continue;
        phase = std::find(phase, phases.end(), state);
        if (phase == phases.end())
            return false;
        ++phase;
    }
    return !phases.empty() && phase == phases.end();
}

} // namespace fetchrelay::testsupport
