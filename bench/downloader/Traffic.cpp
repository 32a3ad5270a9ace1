/*
 * Sorts nginx log entries into kinds of object by a path table learned from generator reports.
 * ObjectKinds::add() fills the table, and traffic() and indexStep() only look paths up in it, so
 * add() has to come first: a path it has not seen counts as other in the one and is skipped in the
 * other. fetchedObjects() stands apart and needs no table.
 */
#include "Traffic.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

// Every path string below `value` (an object of names, an array, or one path).
void collectPaths(const QJsonValue &value, QStringList &paths)
{
    if (value.isString()) {
        paths.append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectPaths(item, paths);
    } else if (value.isObject()) {
        // Kept in a variable because begin() and end() must belong to the same object, not to two
        // temporaries.
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectPaths(it.value(), paths);
    }
}

} // namespace

void ObjectKinds::add(const QJsonObject &report, const QString &folder)
{
    // A path listed under two fields keeps the kind that comes later here, since insert() replaces
    // the earlier one.
    const std::pair<const char *, Kind> kinds[] = {{"manifest", Kind::Manifest},
                                                   {"heads", Kind::Head},
                                                   {"compatible_heads", Kind::Head},
                                                   {"cross", Kind::Cross},
                                                   {"chunks", Kind::Chunk}};
    for (const QJsonValue &content : report) {
        for (const QJsonValue &version : content.toObject()) {
            const QJsonObject objects = version.toObject().value(QStringLiteral("objects")).toObject();
            for (const auto &[field, kind] : kinds) {
                QStringList paths;
                collectPaths(objects.value(QLatin1String(field)), paths);
                for (const QString &path : paths)
                    m_kinds.insert(folder + QLatin1Char('/') + path, kind);
            }
        }
    }
}

Traffic ObjectKinds::traffic(const QList<Nginx::Entry> &requests) const
{
    Traffic traffic;
    for (const Nginx::Entry &request : requests) {
        ++traffic.requests;
        const auto found = m_kinds.constFind(request.object);
        // Failed answers count as other even when their path is known, while a partial answer
        // (206) still counts towards its kind.
        if (request.status >= 400 || found == m_kinds.constEnd()) {
            traffic.other += request.bytes;
            continue;
        }
        switch (found.value()) {
        case Kind::Manifest: traffic.manifests += request.bytes; break;
        case Kind::Head: traffic.heads += request.bytes; break;
        case Kind::Cross: traffic.crossIndexes += request.bytes; break;
        case Kind::Chunk: traffic.chunks += request.bytes; break;
        }
    }
    return traffic;
}

IndexStep ObjectKinds::indexStep(const QList<Nginx::Entry> &requests) const
{
    IndexStep step;
    for (const Nginx::Entry &request : requests) {
        const auto found = m_kinds.constFind(request.object);
        // Stricter than traffic(): just full answers (200) mark a time, so a 206 or an error moves
        // neither stamp.
        if (request.status != 200 || found == m_kinds.constEnd())
            continue;
        // Zero stands for no chunk yet. Log order does not matter: chunks ending at 12.5 and 12.1
        // give 12.1.
        if (found.value() == Kind::Head)
            step.headsDone = std::max(step.headsDone, request.end);
        else if (found.value() == Kind::Chunk && (step.firstChunk == 0 || request.end < step.firstChunk))
            step.firstChunk = request.end;
    }
    return step;
}

QStringList fetchedObjects(const QList<Nginx::Entry> &requests)
{
    QStringList objects;
    QSet<QString> seen;
    for (const Nginx::Entry &request : requests) {
        if (request.status == 200 && !seen.contains(request.object)) {
            seen.insert(request.object);
            objects.append(request.object);
        }
    }
    return objects;
}
