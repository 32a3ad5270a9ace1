// Requests that nginx served, split by the kind of object: manifests, heads (checksum indexes),
// cross-file indexes and chunks, as the generator's report names them.
#pragma once

#include "Nginx.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

struct Traffic
{
    qint64 manifests = 0;
    qint64 heads = 0;
    qint64 crossIndexes = 0;
    qint64 chunks = 0;
    qint64 other = 0; // objects the report does not name, and failed requests
    int requests = 0;

    qint64 total() const { return manifests + heads + crossIndexes + chunks + other; }
};

// When a run's last checksum index and its first chunk were served, in seconds since the epoch
// (0: none served).
struct IndexStep
{
    double headsDone = 0;
    double firstChunk = 0;
};

class ObjectKinds
{
public:
    // Learns the objects of every version of every content in a generator report, whose paths
    // nginx serves below `folder`.
    void add(const QJsonObject &report, const QString &folder);
    Traffic traffic(const QList<Nginx::Entry> &requests) const;
    IndexStep indexStep(const QList<Nginx::Entry> &requests) const;

private:
    enum class Kind { Manifest, Head, Cross, Chunk };
    QHash<QString, Kind> m_kinds;
};

// The objects that `requests` fetched successfully, each once, in first-request order.
QStringList fetchedObjects(const QList<Nginx::Entry> &requests);
