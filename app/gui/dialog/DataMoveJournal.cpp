#include "DataMoveJournal.h"

#include "Directories.h"
#include "File.h"
#include "GameStateModel.h"
#include "ModelProvider.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <spdlog/spdlog.h>

#include <optional>

namespace DataMoveJournal {
namespace {

QString journalFolder()
{
    return Util::File::writeLocation(Util::File::kCache) + QStringLiteral("/datamove");
}

// One file per destination, named after it.
QString journalFile(const QString &destination)
{
    const QByteArray name = QCryptographicHash::hash(QDir::cleanPath(destination).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex();
    return journalFolder() + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".json");
}

std::optional<Entry> read(const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(input.read(64 * 1024)).object();
    Entry entry;
    entry.gameId = object.value(QStringLiteral("game_id")).toInt();
    entry.source = object.value(QStringLiteral("source")).toString();
    entry.destination = object.value(QStringLiteral("destination")).toString();
    for (const QJsonValue &folder : object.value(QStringLiteral("created_folders")).toArray())
        entry.createdFolders.append(folder.toString());
    if (entry.gameId <= 0 || entry.source.isEmpty() || entry.destination.isEmpty())
        return std::nullopt;
    return entry;
}

bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

// Undoes one recorded move; false when the records cannot be read (the record then stays).
bool undo(const Entry &entry)
{
    const auto state = ModelProvider::getModel<GameStateModel>();
    if (!state)
        return false;
    const QString recorded = state->getGameInstallDir(entry.gameId);
    if (samePath(recorded, entry.destination)) {
        SPDLOG_INFO("data move: the move of game {} to {} was committed",
                    entry.gameId, entry.destination.toStdString());
        return true;
    }
    if (QFileInfo(entry.source).isDir()) {
        const bool emptied = Util::removeCopyOf(entry.source, entry.destination);
        if (emptied)
            removeCreatedFolders(entry.createdFolders);
        SPDLOG_WARN("data move: the unfinished copy of game {} in {} removed{}", entry.gameId,
                    entry.destination.toStdString(), emptied ? "" : ", other entries stay");
    } else if (samePath(recorded, entry.source) && QFileInfo(entry.destination).isDir()) {
        const bool back = QDir().rename(entry.destination, entry.source);
        if (back)
            removeCreatedFolders(entry.createdFolders);
        SPDLOG_WARN("data move: game {} {} from {} to {}", entry.gameId,
                    back ? "renamed back" : "cannot be renamed back",
                    entry.destination.toStdString(), entry.source.toStdString());
    }
    return true;
}

void recoverFile(const QString &file)
{
    const std::optional<Entry> entry = read(file);
    if (entry && !undo(*entry))
        return;
    QFile::remove(file);
}

} // namespace

void removeCreatedFolders(const QStringList &folders)
{
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        if (QFileInfo::exists(*it) && !QDir().rmdir(*it))
            break;
    }
}

bool begin(const Entry &entry)
{
    if (!QDir().mkpath(journalFolder()))
        return false;
    QJsonObject object{{QStringLiteral("game_id"), entry.gameId},
                       {QStringLiteral("source"), entry.source},
                       {QStringLiteral("destination"), entry.destination},
                       {QStringLiteral("created_folders"),
                        QJsonArray::fromStringList(entry.createdFolders)}};
    return Util::File::writeAtomically(journalFile(entry.destination),
                                       QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void end(const QString &destination)
{
    QFile::remove(journalFile(destination));
}

bool has(const QString &destination)
{
    return QFileInfo::exists(journalFile(destination));
}

void recover(const QString &destination)
{
    if (has(destination))
        recoverFile(journalFile(destination));
}

void recoverAll()
{
    const QDir folder(journalFolder());
    for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files))
        recoverFile(folder.filePath(name));
}

} // namespace DataMoveJournal
