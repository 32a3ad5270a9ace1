// The disk's durable-write limit for an installed tree: the same files (paths and sizes) written
// from memory by one thread, then made durable with one syncfs of their file system.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Relative path and size of every file below `root`, the storage folder left out.
QList<QPair<QString, qint64>> treeLayout(const QString &root);

// Writes `layout` into the empty folder `into` and syncs its file system: the seconds it took, or
// -1 with `error` set.
double writeDurably(const QList<QPair<QString, qint64>> &layout, const QString &into,
                    QString *error);
